// Judging the tests whose kept judgement does not hold (tests stored before judgements were kept,
// or judged with other settings) in the background: a thread of its own with a connection of its
// own, newest tests first, a batch at a time, so that neither the window nor the receiving waits
// for it longer than the writing of one batch.
#pragma once

#include "store/engineconfig.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

class KovaDatabase;
struct ReportContext;

// Where a database is, so that another thread can open a connection of its own to it.
struct DatabaseAddress {
    explicit DatabaseAddress(const KovaDatabase &database);
    bool Local = true;
    QString Folder;
    ServerConnection Server;
    std::unique_ptr<KovaDatabase> open() const;
};

class BackgroundJudging : public QObject {
public:
    // The name it is found by among the children of its owner.
    static inline const QString ObjectName = QStringLiteral("BackgroundJudging");
    // Tests judged and written per transaction.
    static constexpr int BatchSize = 100;

    struct Progress {
        int Done = 0;
        int Total = 0;        // the tests to be judged, known once they are found
        bool Running = false; // still at work (also while finding them)
        QString Error;        // why it stopped early; empty otherwise
    };

    // Starts at once on a second connection to the database that database is connected to,
    // judging in a copy of context. Stopped and waited for when destroyed.
    BackgroundJudging(const KovaDatabase &database, const ReportContext &context,
                      QObject *parent = nullptr);
    ~BackgroundJudging() override;

    Progress progress() const;
    // The context it judges in.
    const ReportContext &context() const { return *m_context; }
    // Asks the thread to stop after its current batch and waits for it.
    void stop();

private:
    void run();
    void setProgress(const Progress &progress);

    std::unique_ptr<ReportContext> m_context;
    DatabaseAddress m_address;
    mutable std::mutex m_mutex;
    Progress m_progress;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The background judging that owner holds, none when there is none.
BackgroundJudging *FindBackgroundJudging(QObject *owner);
// Starts the background judging for owner in context, unless one is still at work in the same
// settings (one that judges in other settings is stopped first); returns the one at work.
BackgroundJudging *StartBackgroundJudging(QObject *owner, const KovaDatabase &database,
                                          const ReportContext &context);
