// The list filter as conditions of a list query.
#include "app/listfilter.h"

#include "store/database.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

const QString Escape = QStringLiteral("\\");

// The text's runs between '%' and '_', the characters that are wildcards to the trigram index.
QStringList TextRuns(const QString &text) {
    QStringList runs;
    QString run;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_')) {
            if (!run.isEmpty())
                runs << run;
            run.clear();
        } else {
            run += c;
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

// The trigram index takes LIKE without ESCAPE: its pattern is the text's runs, which finds a
// superset of the tests; the exact pattern then decides. Empty when no run is long enough to be
// looked up (three characters).
QString TrigramPattern(const QString &text) {
    const QStringList runs = TextRuns(text);
    const bool lookedUp =
        std::any_of(runs.begin(), runs.end(), [](const QString &run) { return run.size() >= 3; });
    if (!lookedUp)
        return QString();
    return QLatin1Char('%') + runs.join(QLatin1Char('%')) + QLatin1Char('%');
}

// True when the trigram index names at most FilterCandidatesAtMost tests for the text's
// registrations and order numbers: one of its trigrams occurs in no more tests than that. Each
// trigram's tests are counted only up to one more than that, so a common one costs little; the
// last trigrams are asked first, as the end of a registration or an order number tells tests
// apart more than its start.
bool IndexNamesFewTests(KovaDatabase &database, const QString &text) {
    QStringList trigrams;
    for (const QString &run : TextRuns(text))
        for (int i = 0; i + 3 <= run.size(); ++i)
            trigrams.prepend(run.mid(i, 3));
    QSqlQuery count = database.prepare(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM %1 WHERE %1 MATCH :Phrase LIMIT "
                       "%2) AS tests")
            .arg(TextSearchTable(SearchedTable::Tests))
            .arg(FilterCandidatesAtMost + 1),
        true);
    for (QString trigram : trigrams) {
        // The trigram as a quoted phrase: nothing in it is the search syntax's.
        count.bindValue(QStringLiteral(":Phrase"),
                        QLatin1Char('"') +
                            trigram.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                            QLatin1Char('"'));
        database.exec(count);
        if (!count.next() || count.value(0).toLongLong() <= FilterCandidatesAtMost)
            return true;
    }
    return false;
}

// The Ids that the trigram indexes offer for the text: tests whose registration or order number,
// or whose vehicle's owner, has the text's runs.
QString TrigramCandidates() {
    const QString tests = TextSearchTable(SearchedTable::Tests);
    const QString vehicles = TextSearchTable(SearchedTable::Vehicles);
    return QStringLiteral(
               "SELECT rowid FROM %1 WHERE Kennzeichen LIKE :FilterTrigram "
               "UNION ALL SELECT rowid FROM %1 WHERE AuftragsNr LIKE :FilterTrigram "
               "UNION ALL SELECT Messungen.Id FROM Messungen WHERE Messungen.Kennzeichen "
               "IN (SELECT Kfz.Kennzeichen FROM Kfz WHERE Kfz.rowid IN (SELECT rowid "
               "FROM %2 WHERE Name LIKE :FilterTrigram UNION ALL SELECT rowid FROM %2 "
               "WHERE Vorname LIKE :FilterTrigram))")
        .arg(tests, vehicles);
}

// How a test's owner is matched: by the vehicle's key for each row looked at (the rows are few:
// the page, or the candidates), or the vehicles whose owner has the text looked up once (every
// row is looked at).
enum class OwnerLookup { PerRow, Once };

// The text in the registration, the order number or the owner's names. LOWER on both sides: the
// server's LIKE heeds letter case, the local file's does not.
QString TextCondition(OwnerLookup owner) {
    const QString owners = owner == OwnerLookup::PerRow
                               ? QStringLiteral("EXISTS (SELECT 1 FROM Kfz WHERE Kfz.Kennzeichen = "
                                                "Messungen.Kennzeichen AND (%1))")
                               : QStringLiteral("Messungen.Kennzeichen IN (SELECT Kfz.Kennzeichen "
                                                "FROM Kfz WHERE %1)");
    return QStringLiteral("(LOWER(Messungen.Kennzeichen) LIKE :Filter ESCAPE '\\' OR "
                          "LOWER(Messungen.AuftragsNr) LIKE :Filter ESCAPE '\\' OR %1)")
        .arg(owners.arg(QStringLiteral("LOWER(Kfz.Name) LIKE :Filter ESCAPE '\\' OR "
                                       "LOWER(Kfz.Vorname) LIKE :Filter ESCAPE '\\'")));
}

// True when the newest tests (those of the last FilterNewestTests Ids) fill a page already: the
// text is common, and reading the list newest first finds its first page at once, while the
// trigram index would hand over a great many candidates.
bool FillsAPageAmongNewest(KovaDatabase &database, const QString &textCondition,
                           const QString &pattern) {
    // The tests alone, by their key: a walk over the newest Ids, whatever list is narrowed.
    QSqlQuery sql = database.prepare(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Messungen WHERE Messungen.Id > "
                       "(SELECT MAX(Id) FROM Messungen) - %1 AND %2 LIMIT %3) AS c")
            .arg(FilterNewestTests)
            .arg(textCondition)
            .arg(PagedListModel::PageRows),
        true);
    sql.bindValue(QStringLiteral(":Filter"), pattern);
    database.exec(sql);
    return sql.next() && sql.value(0).toInt() >= PagedListModel::PageRows;
}

} // namespace

bool ListFilter::active() const {
    return !Text.trimmed().isEmpty() || From.isValid() || To.isValid();
}

bool ListFilter::operator==(const ListFilter &other) const {
    return Text.trimmed() == other.Text.trimmed() && From == other.From && To == other.To;
}

QString ContainsPattern(const QString &text) {
    QString escaped;
    for (const QChar c : text.toLower()) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += Escape;
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

ListQuery NarrowedQuery(KovaDatabase &database, ListQuery query, const ListFilter &filter,
                        FilterPlan plan) {
    QStringList conditions;
    if (!query.where.isEmpty())
        conditions << QStringLiteral("(%1)").arg(query.where);
    if (filter.From.isValid()) {
        conditions << QStringLiteral("Messungen.Datum >= :FilterFrom");
        query.binds.emplace_back(QStringLiteral(":FilterFrom"), filter.From.toString(Qt::ISODate));
    }
    if (filter.To.isValid()) {
        conditions << QStringLiteral("Messungen.Datum <= :FilterTo");
        query.binds.emplace_back(QStringLiteral(":FilterTo"), filter.To.toString(Qt::ISODate));
    }
    const QString text = filter.Text.trimmed();
    if (text.isEmpty()) {
        query.where = conditions.join(QStringLiteral(" AND "));
        return query;
    }
    const QString pattern = ContainsPattern(text);
    const QString trigram = TrigramPattern(text);
    const bool candidates = !trigram.isEmpty() && database.hasTextSearch();
    if (plan == FilterPlan::Candidates && !candidates)
        plan = FilterPlan::Scan;
    if (plan == FilterPlan::Choose) {
        if (FillsAPageAmongNewest(database, TextCondition(OwnerLookup::PerRow), pattern))
            plan = FilterPlan::Scan;
        else
            // A text in very many tests, none of them new: the index would name them all.
            plan = candidates && IndexNamesFewTests(database, text) ? FilterPlan::Candidates
                                                                    : FilterPlan::Sweep;
    }
    conditions << TextCondition(plan == FilterPlan::Sweep ? OwnerLookup::Once
                                                          : OwnerLookup::PerRow);
    query.binds.emplace_back(QStringLiteral(":Filter"), pattern);
    query.where = conditions.join(QStringLiteral(" AND "));
    if (plan == FilterPlan::Candidates) {
        query.where += QStringLiteral(" AND Messungen.Id IN (%1)").arg(TrigramCandidates());
        query.binds.emplace_back(QStringLiteral(":FilterTrigram"), trigram);
    }
    return query;
}
