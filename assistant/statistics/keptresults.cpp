// Reading and writing the kept judgements.
#include "statistics/keptresults.h"

#include "decode/loadedtest.h"
#include "settings/reportcontext.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/keptresultsschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

// The columns a judgement fills, in the order FiguresColumns reads and binds them.
const char *const BrakePrefixes[BrakeCount] = {"VA", "HA", "FB"};

// There are nine input and summary columns, five per brake, and nine for the decelerations,
// verdicts and read error: 33 in all. RowValues and RowJudgement walk the same order, so a column
// added here must be added there in the same place.
QStringList FigureColumns() {
    QStringList columns{"Version",  "Variante", "Fahrzeugtyp", "Zulassung",      "Platten",
                        "Ergebnis", "Fehler",   "Klasse",      "Bremsabschnitte"};
    for (const char *prefix : BrakePrefixes)
        for (const char *field : {"Da", "Links", "Rechts", "Diff", "Band"})
            columns << QLatin1String(prefix) + QLatin1String(field);
    columns << "Gewogen"
            << "Abbremsung"
            << "AbbremsungOk"
            << "FBGemessen"
            << "FBAbbremsung"
            << "FBAbbremsungOk"
            << "Gesamturteil"
            << "FBUrteil"
            << "Lesefehler";
    return columns;
}

// Built on the first call and shared afterwards; the local static is initialised only once, even
// when the background thread calls too.
const QStringList &Columns() {
    static const QStringList columns = FigureColumns();
    return columns;
}

// Version comes first, so a row whose Version column is zero holds no judgement, which keptRow
// relies on.
std::vector<QVariant> RowValues(const JudgingInputs &inputs, const HistoryFigures &f) {
    std::vector<QVariant> values{
        inputs.Version,           inputs.Variant, inputs.VehicleType, inputs.RegistrationPeriod,
        inputs.PlateCount,        int(f.Verdict), FailureCauses(f),   f.VehicleType,
        int(f.BrakeSectionsFound)};
    for (const HistoryBrake &brake : f.Brakes) {
        values.emplace_back(int(brake.Present));
        values.emplace_back(brake.MaxLeft);
        values.emplace_back(brake.MaxRight);
        values.emplace_back(brake.Diff);
        values.emplace_back(int(brake.Band));
    }
    values.emplace_back(int(f.Weighed));
    values.emplace_back(f.ServiceDecel);
    values.emplace_back(int(f.ServiceDecelOk));
    values.emplace_back(int(f.ParkingMeasured));
    values.emplace_back(f.ParkDecel);
    values.emplace_back(int(f.ParkDecelOk));
    values.emplace_back(int(f.Overall));
    // An empty band is written as a null of type int, so the column holds NULL, which RowJudgement
    // reads back as empty.
    values.emplace_back(f.ParkDecelBand ? QVariant(int(*f.ParkDecelBand))
                                        : QVariant(QMetaType(QMetaType::Int)));
    values.emplace_back(f.DecodeError.English());
    return values;
}

DiffBand BandOf(const QVariant &value) {
    // Clamped, so a stored number outside the enum still maps to one of its values.
    return DiffBand(std::clamp(ValueAsInt(value), int(DiffBand::OK), int(DiffBand::NotOk)));
}

// The row read by SelectColumns (Id first, then Columns()).
KeptJudgement RowJudgement(const QSqlQuery &query) {
    // Starts at 1 because column 0 is Id.
    int c = 1;
    const auto next = [&query, &c] { return query.value(c++); };
    KeptJudgement kept;
    JudgingInputs &in = kept.Inputs;
    in.Version = ValueAsInt(next());
    in.Variant = ValueAsInt(next());
    in.VehicleType = ValueAsInt(next());
    in.RegistrationPeriod = ValueAsInt(next());
    in.PlateCount = ValueAsInt(next());
    HistoryFigures &f = kept.Figures;
    f.Verdict = HistoryVerdict(std::clamp(ValueAsInt(next()), 0, 2));
    next(); // the causes follow from the figures
    f.VehicleType = ValueAsInt(next());
    // Not stored: the recorded type is zero when the test named its own (RecordedJudgingInputs),
    // so zero is read back as named.
    f.VehicleTypeNamed = in.VehicleType == 0;
    f.BrakeSectionsFound = ValueAsInt(next()) != 0;
    for (HistoryBrake &brake : f.Brakes) {
        brake.Present = ValueAsInt(next()) != 0;
        brake.MaxLeft = ValueAsInt(next());
        brake.MaxRight = ValueAsInt(next());
        brake.Diff = ValueAsInt(next());
        brake.Band = BandOf(next());
    }
    f.Weighed = ValueAsInt(next()) != 0;
    f.ServiceDecel = ValueAsDouble(next());
    f.ServiceDecelOk = ValueAsInt(next()) != 0;
    f.ParkingMeasured = ValueAsInt(next()) != 0;
    f.ParkDecel = ValueAsDouble(next());
    f.ParkDecelOk = ValueAsInt(next()) != 0;
    f.Overall = OverallVerdict(std::clamp(ValueAsInt(next()), 0, int(OverallVerdict::Checked)));
    const QVariant parkBand = next();
    if (!parkBand.isNull())
        f.ParkDecelBand = BandOf(parkBand);
    f.DecodeError = Said(ValueAsText(next()));
    return kept;
}

QString SelectColumns() {
    // Id is column 0 and the Columns() follow from 1, as RowJudgement expects.
    return QStringLiteral("SELECT Id, %1 FROM Beurteilungen")
        .arg(Columns().join(QLatin1String(", ")));
}

// The ids as many "?" as there are, for an IN list.
QString Marks(size_t count) {
    // Example: a count of 3 gives "?,?,?".
    QStringList marks;
    for (size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Ids read or judged together in one statement.
constexpr size_t IdsPerStatement = 200;

} // namespace

// Kept judgements are used only when the database reports no missing index for their table;
// otherwise every figures call judges from the texts and nothing is written. The context is
// copied, and useContext replaces the copy.
KeptResults::KeptResults(KovaDatabase &database, const ReportContext &context)
    : m_database(database), m_context(std::make_unique<ReportContext>(context)),
      m_work(std::make_unique<LoadedTest>()), m_current(CurrentJudgingInputs(context)),
      m_available(!database.missingIndexes().contains(KeptResultsSchema::TableName)) {}

KeptResults::~KeptResults() = default;

void KeptResults::useContext(const ReportContext &context) {
    *m_context = context;
    // m_current must follow the context, or kept rows would be tested against the old settings.
    m_current = CurrentJudgingInputs(context);
}

// The SQL form of JudgementCurrent, bound by bindCurrent; the two must stay in step.
QString KeptResults::CurrentCondition() {
    return QStringLiteral("(Version = :CurVersion AND Variante = :CurVariant AND "
                          "(Fahrzeugtyp = 0 OR Fahrzeugtyp = :CurType) AND (Zulassung = 0 OR "
                          "Zulassung = :CurPeriod) AND Platten = :CurPlates)");
}

void KeptResults::bindCurrent(QSqlQuery &query) const {
    query.bindValue(QStringLiteral(":CurVersion"), m_current.Version);
    query.bindValue(QStringLiteral(":CurVariant"), m_current.Variant);
    query.bindValue(QStringLiteral(":CurType"), m_current.VehicleType);
    query.bindValue(QStringLiteral(":CurPeriod"), m_current.RegistrationPeriod);
    query.bindValue(QStringLiteral(":CurPlates"), m_current.PlateCount);
}

std::optional<HistoryFigures> KeptResults::judgeFromTexts(int32_t id) {
    const std::optional<StoredTexts> texts = ReadStoredTexts(m_database, id);
    // With no texts for this id there is nothing to judge.
    if (!texts)
        return std::nullopt;
    return JudgeStoredTest(*texts, id, *m_context, *m_work);
}

std::optional<KeptJudgement> KeptResults::keptRow(int32_t id) {
    if (!m_available)
        return std::nullopt;
    QSqlQuery query = m_database.prepare(SelectColumns() + QStringLiteral(" WHERE Id = ?"), true);
    query.addBindValue(id);
    m_database.exec(query);
    // No row, or a row whose Version is zero, means nothing has been kept for it. Whether the kept
    // judgement is still current is left to the caller.
    if (!query.next() || ValueAsInt(query.value(1)) == 0)
        return std::nullopt;
    return RowJudgement(query);
}

std::optional<HistoryFigures> KeptResults::figures(int32_t id) {
    return figures(std::vector<int32_t>{id}).front();
}

std::vector<std::optional<HistoryFigures>> KeptResults::figures(const std::vector<int32_t> &ids) {
    // Kept rows are read first; missing or stale ones are then judged from the texts and written
    // back together.
    std::vector<std::optional<HistoryFigures>> result(ids.size());
    std::vector<size_t> missing;
    if (m_available) {
        std::vector<std::pair<int32_t, size_t>> order;
        for (size_t i = 0; i < ids.size(); ++i)
            order.emplace_back(ids[i], i);
        // Ids are sorted together with their positions, so one kept row fills every position of a
        // repeated id, and lower_bound finds them within the chunk. Example: ids {7, 3, 7} sort to
        // (3,1), (7,0), (7,2), and the row of 7 fills result[0] and result[2].
        std::sort(order.begin(), order.end());
        // At most IdsPerStatement (200) ids go into one IN list; the entries of order from first
        // to end belong to this statement.
        for (size_t first = 0; first < order.size(); first += IdsPerStatement) {
            const size_t end = std::min(order.size(), first + IdsPerStatement);
            QSqlQuery query = m_database.prepare(
                SelectColumns() + QStringLiteral(" WHERE Id IN (%1)").arg(Marks(end - first)),
                true);
            for (size_t i = first; i < end; ++i)
                query.addBindValue(order[i].first);
            m_database.exec(query);
            while (query.next()) {
                const int32_t id = ValueAsInt(query.value(0));
                const KeptJudgement kept = RowJudgement(query);
                // A kept row judged with other inputs is skipped, so its ids are judged again
                // below and the row is overwritten.
                if (!JudgementCurrent(kept.Inputs, m_current))
                    continue;
                const auto at =
                    std::lower_bound(order.begin() + long(first), order.begin() + long(end),
                                     std::pair<int32_t, size_t>(id, 0));
                for (auto it = at; it != order.begin() + long(end) && it->first == id; ++it)
                    result[it->second] = kept.Figures;
            }
        }
    }
    std::vector<Judged> judged;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (result[i])
            continue;
        // Stays empty when the texts cannot be read; such ids are returned without figures and are
        // not written.
        result[i] = judgeFromTexts(ids[i]);
        if (result[i])
            judged.push_back({ids[i], *result[i]});
    }
    // Every new judgement goes in one transaction; in a read-only database they are not kept.
    writeAll(judged);
    return result;
}

QString KeptResults::keepStoredTest(int32_t id, const StoredTexts &texts) {
    // Returns the error text, and an empty string on success or when nothing may be kept.
    if (!m_available || m_readOnly)
        return QString();
    HistoryFigures f;
    try {
        // Judging errors are returned as text, not thrown.
        f = JudgeStoredTest(texts, id, *m_context, *m_work);
    } catch (const KovaError &error) {
        return error.text();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    }
    // Statements the server does not prepare: run as they are.
    const auto run = [this](const char *sql) {
        QSqlQuery query(m_database.connection());
        if (!query.exec(QLatin1String(sql)))
            m_database.throwError(query.lastError());
    };
    // A savepoint, so a failed write undoes only this update and the surrounding transaction stays
    // usable.
    run("SAVEPOINT KeptResult");
    try {
        write(id, f);
    } catch (const KovaError &error) {
        // Rolling back to a savepoint keeps the savepoint; the release then removes it.
        run("ROLLBACK TO SAVEPOINT KeptResult");
        run("RELEASE SAVEPOINT KeptResult");
        return error.text();
    }
    run("RELEASE SAVEPOINT KeptResult");
    return QString();
}

// Ids whose texts are missing are skipped; the count returned is of those handed to writeAll.
int KeptResults::judgeAndKeep(const std::vector<int32_t> &ids) {
    std::vector<Judged> judged;
    for (const int32_t id : ids) {
        std::optional<HistoryFigures> f;
        try {
            f = judgeFromTexts(id);
        } catch (const KovaEngineError &) {
            // Engine errors pass through untouched, so the background judging can retry the whole
            // batch.
            throw;
        } catch (const KovaError &error) {
            // A test that cannot be judged is kept as not judged, with the reason.
            f = HistoryFigures();
            f->DecodeError = error.said();
        }
        if (f)
            judged.push_back({id, std::move(*f)});
    }
    writeAll(judged);
    return int(judged.size());
}

// Updates the row the test already has and inserts none. The values are bound by position in
// Columns() order, followed by the id.
void KeptResults::write(int32_t id, const HistoryFigures &figures) {
    QStringList sets;
    for (const QString &column : Columns())
        sets << column + QStringLiteral(" = ?");
    QSqlQuery query = m_database.prepare(QStringLiteral("UPDATE Beurteilungen SET %1 WHERE Id = ?")
                                             .arg(sets.join(QLatin1String(", "))));
    // Binds the inputs recorded for this judgement, with those that did not matter zeroed, rather
    // than m_current.
    for (const QVariant &value : RowValues(RecordedJudgingInputs(*m_context, figures), figures))
        query.addBindValue(value);
    query.addBindValue(id);
    m_database.exec(query);
}

void KeptResults::writeAll(const std::vector<Judged> &judged) {
    if (judged.empty() || !m_available || m_readOnly)
        return;
    if (m_database.isLocal()) {
        // A connection opened to read only (a reader inside its own read transaction) keeps
        // nothing: its judgements are made at every reading.
        QSqlQuery query(m_database.connection());
        if (query.exec(QStringLiteral("PRAGMA query_only")) && query.next() &&
            query.value(0).toInt() == 1) {
            // Latched, so later calls skip writing without asking again.
            m_readOnly = true;
            return;
        }
    }
    // All judgements of one call are written in one transaction: any failure rolls back every one
    // of them and is rethrown.
    try {
        m_database.transaction();
        try {
            for (const Judged &j : judged)
                write(j.id, j.figures);
            m_database.commit();
        } catch (...) {
            m_database.rollback();
            throw;
        }
    } catch (const KovaEngineError &error) {
        // A read-only database is read as it is: its judgements are made at every reading.
        if (!error.readOnly())
            throw;
        m_readOnly = true;
    }
}

// Returns the ids whose kept judgement is not current, newest first; an invalid date leaves that
// bound open, and a valid one is inclusive.
std::vector<int32_t> KeptResults::staleIds(const QDate &from, const QDate &to) {
    std::vector<int32_t> ids;
    if (!m_available)
        return ids;
    QString sql = QStringLiteral("SELECT Id FROM Beurteilungen WHERE NOT ") + CurrentCondition();
    if (from.isValid())
        sql += QStringLiteral(" AND Datum >= :From");
    if (to.isValid())
        sql += QStringLiteral(" AND Datum <= :To");
    QSqlQuery query = m_database.prepare(sql + QStringLiteral(" ORDER BY Id DESC"), true);
    bindCurrent(query);
    if (from.isValid())
        query.bindValue(QStringLiteral(":From"), from.toString(Qt::ISODate));
    if (to.isValid())
        query.bindValue(QStringLiteral(":To"), to.toString(Qt::ISODate));
    m_database.exec(query);
    while (query.next())
        ids.push_back(ValueAsInt(query.value(0)));
    return ids;
}
