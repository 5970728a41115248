// Counting a period's statistics in a thread of its own, on a connection of its own, so that a
// window stays answering while tests are judged again for it; asked for its progress and its
// result.
#pragma once

#include "base/said.h"
#include "statistics/backgroundjudging.h"
#include "statistics/stationstatistics.h"

#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class StatisticsJob {
public:
    // Starts at once. Stopped after the batch of judging under way and waited for when destroyed
    // (its result is then dropped).
    StatisticsJob(const KovaDatabase &database, const ReportContext &context, const QDate &from,
                  const QDate &to, StatisticsGrouping grouping);
    ~StatisticsJob();
    StatisticsJob(const StatisticsJob &) = delete;
    StatisticsJob &operator=(const StatisticsJob &) = delete;

    bool finished() const { return m_finished; }
    // The tests judged again so far and of how many.
    std::pair<int, int> progress() const;
    // Once finished: the statistics, or the error that stopped them.
    std::optional<StationStatistics> result() const;
    Said error() const;
    // Waits until it is finished.
    void wait();

private:
    std::unique_ptr<ReportContext> m_context;
    DatabaseAddress m_address;
    QDate m_from;
    QDate m_to;
    StatisticsGrouping m_grouping;
    mutable std::mutex m_mutex;
    std::pair<int, int> m_progress{0, 0};
    std::optional<StationStatistics> m_result;
    Said m_error;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
