// The list filter as conditions of a list query.
#include "app/listfilter.h"

#include "store/database.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

const QString Escape = QStringLiteral("\\");

// The trigram index takes LIKE without ESCAPE: its pattern is the text's runs between '%' and
// '_', which finds a superset of the tests; the exact pattern then decides. Empty when no run is
// long enough to be looked up (three characters).
QString TrigramPattern(const QString &text) {
    QStringList runs;
    int longest = 0;
    QString run;
    const auto endRun = [&] {
        if (!run.isEmpty())
            runs << run;
        longest = std::max(longest, int(run.size()));
        run.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            endRun();
        else
            run += c;
    }
    endRun();
    if (longest < 3)
        return QString();
    return QLatin1Char('%') + runs.join(QLatin1Char('%')) + QLatin1Char('%');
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
    // LOWER on both sides: the server's LIKE heeds letter case, the local file's does not. The
    // owner by the vehicle's key, row by row: the rows looked at are few (the page, or the
    // candidates), the vehicles may be many.
    const QString textCondition = QStringLiteral(
        "(LOWER(Messungen.Kennzeichen) LIKE :Filter ESCAPE '\\' OR LOWER(Messungen.AuftragsNr) "
        "LIKE :Filter ESCAPE '\\' OR EXISTS (SELECT 1 FROM Kfz WHERE Kfz.Kennzeichen = "
        "Messungen.Kennzeichen AND (LOWER(Kfz.Name) LIKE :Filter ESCAPE '\\' OR "
        "LOWER(Kfz.Vorname) LIKE :Filter ESCAPE '\\')))");
    if (!text.isEmpty()) {
        conditions << textCondition;
        query.binds.emplace_back(QStringLiteral(":Filter"), ContainsPattern(text));
    }
    query.where = conditions.join(QStringLiteral(" AND "));
    const QString trigram = TrigramPattern(text);
    if (plan == FilterPlan::Scan || text.isEmpty() || trigram.isEmpty() ||
        !database.hasTextSearch())
        return query;
    if (plan == FilterPlan::Choose &&
        FillsAPageAmongNewest(database, textCondition, ContainsPattern(text)))
        return query;
    query.where += QStringLiteral(" AND Messungen.Id IN (%1)").arg(TrigramCandidates());
    query.binds.emplace_back(QStringLiteral(":FilterTrigram"), trigram);
    return query;
}
