// The statistics job's thread.
#include "statistics/statisticsjob.h"

#include "base/error.h"
#include "settings/reportcontext.h"
#include "statistics/keptresults.h"
#include "store/database.h"

StatisticsJob::StatisticsJob(const KovaDatabase &database, const ReportContext &context,
                             const QDate &from, const QDate &to, StatisticsGrouping grouping)
    : m_context(std::make_unique<ReportContext>(context)), m_address(database), m_from(from),
      m_to(to), m_grouping(grouping) {
    // The thread opens its own connection from m_address and works only on values the job holds,
    // all set before it starts.
    m_thread = std::thread([this] {
        std::optional<StationStatistics> result;
        // CaughtSaid turns a thrown error, the cancel below included, into the Said kept as the
        // job's error.
        const std::optional<Said> error = CaughtSaid([this, &result] {
            std::unique_ptr<KovaDatabase> database = m_address.open();
            KeptResults kept(*database, *m_context);
            // Throwing here ends ComputeStatistics between two judging batches; the thread then
            // stores the error and finishes normally.
            result = ComputeStatistics(kept, m_from, m_to, m_grouping, [this](int done, int of) {
                // Between two batches of judging: a job no longer wanted ends here.
                if (m_stop)
                    throw KovaError(QStringLiteral("The statistics were cancelled"));
                std::lock_guard<std::mutex> lock(m_mutex);
                m_progress = {done, of};
            });
        });
        {
            // Result and error are stored under the lock before m_finished is set, so a caller
            // that sees finished reads both complete.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_result = std::move(result);
            m_error = error.value_or(Said());
        }
        m_finished = true;
    });
}

// Stop is asked first, so the join waits at most for the batch under way.
StatisticsJob::~StatisticsJob() {
    m_stop = true;
    wait();
}

void StatisticsJob::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

std::pair<int, int> StatisticsJob::progress() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_progress;
}

std::optional<StationStatistics> StatisticsJob::result() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

Said StatisticsJob::error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}
