// The kept judgements of a database's tests (the table Beurteilungen): read where they still hold,
// judged again and kept where they do not, written for a test just stored.
#pragma once

#include "statistics/judging.h"

#include <QDate>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class KovaDatabase;
class QSqlQuery;
struct ReportContext;

// A kept row as stored: the inputs its judgement recorded and its figures.
struct KeptJudgement {
    JudgingInputs Inputs;
    HistoryFigures Figures;
};

class KeptResults {
public:
    // Judges in a copy of context: the settings and language of the moment it was made.
    KeptResults(KovaDatabase &database, const ReportContext &context);
    ~KeptResults();
    KeptResults(const KeptResults &) = delete;
    KeptResults &operator=(const KeptResults &) = delete;

    KovaDatabase &database() const { return m_database; }
    // Judges from now on in a copy of context (the settings or the language changed).
    void useContext(const ReportContext &context);
    const ReportContext &context() const { return *m_context; }
    const JudgingInputs &currentInputs() const { return m_current; }
    // False when the database has no kept results (a read-only database made before them): every
    // test is then judged when it is read, and nothing is kept.
    bool available() const { return m_available; }

    // The figures of a test: its kept judgement when that still holds, else judged afresh from
    // its texts and kept. nullopt when no test has this Id.
    std::optional<HistoryFigures> figures(int32_t id);
    // The same for several tests, read together and judged again together, in the order of ids.
    std::vector<std::optional<HistoryFigures>> figures(const std::vector<int32_t> &ids);

    // The kept row of a test as it is stored, whether or not it holds; nullopt without one or
    // before the test was first judged.
    std::optional<KeptJudgement> keptRow(int32_t id);

    // For a test just stored, inside the caller's transaction: judges it from its texts and
    // writes its row. A failure of the judging or the write is undone alone (a savepoint), so the
    // caller's transaction goes on and the row waits to be judged later; its text is returned
    // (empty when the row was written).
    QString keepStoredTest(int32_t id, const StoredTexts &texts);

    // Judges the tests with these Ids (judged again where kept) and writes their rows in one
    // transaction. Tests deleted meanwhile are skipped; a test whose judging fails is kept as not
    // judged, with the reason. Returns how many were judged. Engine errors throw.
    int judgeAndKeep(const std::vector<int32_t> &ids);

    // The Ids of the tests whose kept judgement does not hold now (never judged, or judged with
    // other inputs), newest first; with dates, only those of tests stored from `from` to `to`.
    std::vector<int32_t> staleIds(const QDate &from = {}, const QDate &to = {});

    // SQL that is true for a kept row whose judgement holds now, with its values bound by
    // bindCurrent (placeholders :CurVersion, :CurVariant, :CurType, :CurPeriod, :CurPlates).
    static QString CurrentCondition();
    void bindCurrent(QSqlQuery &query) const;

private:
    struct Judged {
        int32_t id;
        HistoryFigures figures;
    };
    std::optional<HistoryFigures> judgeFromTexts(int32_t id);
    void write(int32_t id, const HistoryFigures &figures);
    void writeAll(const std::vector<Judged> &judged);

    KovaDatabase &m_database;
    std::unique_ptr<ReportContext> m_context;
    std::unique_ptr<LoadedTest> m_work;
    JudgingInputs m_current;
    bool m_available = true;
    // The database refused a write as read-only: judgements are made but no longer kept.
    bool m_readOnly = false;
};
