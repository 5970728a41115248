// The background judging's thread.
#include "statistics/backgroundjudging.h"

#include "base/error.h"
#include "settings/reportcontext.h"
#include "statistics/judging.h"
#include "statistics/keptresults.h"
#include "store/database.h"

#include <QSqlDatabase>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// A batch the database refused (locked by a store that takes long) is tried again this often,
// this long apart, before the judging gives up with the engine's error.
constexpr int BatchAttempts = 5;
// With five attempts there are at most four pauses, so a batch waits up to 8 seconds in all before
// its last error ends the judging.
constexpr auto RetryPause = std::chrono::milliseconds(2000);
// The pause is slept in slices, so that a stop is not kept waiting.
constexpr auto PauseSlice = std::chrono::milliseconds(50);

} // namespace

DatabaseAddress::DatabaseAddress(const KovaDatabase &database)
    : Local(database.isLocal()), Folder(database.folder()), Server(database.server()) {}

std::unique_ptr<KovaDatabase> DatabaseAddress::open() const {
    return Local ? std::make_unique<KovaDatabase>(Folder) : std::make_unique<KovaDatabase>(Server);
}

// The context is copied, so the caller's may change or go away while the thread judges; the thread
// opens its own connection from m_address.
BackgroundJudging::BackgroundJudging(const KovaDatabase &database, const ReportContext &context,
                                     QObject *parent)
    : QObject(parent), m_context(std::make_unique<ReportContext>(context)), m_address(database) {
    setObjectName(ObjectName);
    // Marked running before the thread starts, so a progress() read right after construction, as
    // StartBackgroundJudging makes one, never sees a finished judging.
    m_progress.Running = true;
    // Started last, once every member that run() reads is set.
    m_thread = std::thread([this] { run(); });
}

BackgroundJudging::~BackgroundJudging() {
    stop();
}

void BackgroundJudging::stop() {
    // m_stop is only looked at between batches and during a retry pause, so the join waits for the
    // batch being written to end.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

// A copy taken under the mutex; the thread replaces the whole Progress at once, so a reader never
// mixes fields of two updates.
BackgroundJudging::Progress BackgroundJudging::progress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

void BackgroundJudging::setProgress(const Progress &progress) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = progress;
}

void BackgroundJudging::run() {
    Progress progress;
    progress.Running = true;
    const std::optional<QString> error = CaughtError([this, &progress] {
        // A connection belongs to the thread that made it: this one is made and closed here.
        std::unique_ptr<KovaDatabase> database = m_address.open();
        KeptResults kept(*database, *m_context);
        // Ordered by Id descending, so the newest tests are judged first.
        const std::vector<int32_t> ids = kept.staleIds();
        progress.Total = int(ids.size());
        setProgress(progress);
        // Example: 250 stale ids give batches of 100, 100 and 50; the min trims the last one.
        for (size_t first = 0; first < ids.size() && !m_stop; first += BatchSize) {
            const auto begin = ids.begin() + long(first);
            const std::vector<int32_t> batch(
                begin, begin + long(std::min(size_t(BatchSize), ids.size() - first)));
            for (int attempt = 1;; ++attempt) {
                try {
                    kept.judgeAndKeep(batch);
                    break;
                } catch (const KovaEngineError &) {
                    // The error leaves the retry loop, and CaughtError turns it into the Progress
                    // error.
                    if (attempt == BatchAttempts || m_stop)
                        throw;
                    for (auto slept = std::chrono::milliseconds(0); slept < RetryPause && !m_stop;
                         slept += PauseSlice)
                        std::this_thread::sleep_for(PauseSlice);
                }
            }
            // Done grows by the whole batch, including ids that had no texts to judge.
            progress.Done += int(batch.size());
            setProgress(progress);
        }
    });
    // A stop between batches leaves Error empty, with Done below Total.
    progress.Running = false;
    if (error)
        progress.Error = *error;
    setProgress(progress);
}

BackgroundJudging *FindBackgroundJudging(QObject *owner) {
    return dynamic_cast<BackgroundJudging *>(
        owner->findChild<QObject *>(BackgroundJudging::ObjectName, Qt::FindDirectChildrenOnly));
}

BackgroundJudging *StartBackgroundJudging(QObject *owner, const KovaDatabase &database,
                                          const ReportContext &context) {
    BackgroundJudging *running = FindBackgroundJudging(owner);
    // A judging is reused only while it runs with equal inputs; a finished one, or one in other
    // settings, is deleted, which stops and joins its thread, so an owner holds at most one.
    if (running) {
        if (running->progress().Running &&
            CurrentJudgingInputs(running->context()) == CurrentJudgingInputs(context))
            return running;
        delete running;
    }
    return new BackgroundJudging(database, context, owner);
}
