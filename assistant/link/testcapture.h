// Test capture: turns the lane's frames into the print-data and curve-data texts of a test and
// stores the finished test as an unprocessed row of the test table.
#pragma once

#include "base/said.h"
#include "link/framereceiver.h"
#include "settings/sprachen.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct CaptureState;
struct CurveSet;
class KovaDatabase;
class KovaTable;

// Receives every newly stored test; the immediate print implements it.
class NewTestPrinter {
public:
    virtual ~NewTestPrinter() = default;
    virtual void PrintNewTest(int32_t Id) = 0;
};

// The most each of the two texts of a test being captured may hold, as stored. A real test is a
// few kilobytes (at 9600 baud a five-minute test brings under 300 KB); without a cap, a lane that
// never ends its test would make capture grow until memory runs out, and store a test no view
// could load.
constexpr int64_t MaxCapturedTextBytes = 1024 * 1024;

// The frame handler of the receiver. Writes the capture state and the curve samples, and
// appends finished tests to the test table (which must be open and not filtered: capture looks
// up its own rows).
class TestCapture : public FrameHandler {
public:
    using Clock = std::function<QDateTime()>;

    // printer may be null (no immediate print). clock gives the date and time a test is stored.
    TestCapture(CaptureState &capture, CurveSet &curves, KovaTable &messungen,
                NewTestPrinter *printer = nullptr, Clock clock = &QDateTime::currentDateTime);

    void HandleFrame(uint8_t type, FrameReceiver &receiver) override;

    // Told, in words, of every test dropped because a text of it grew past MaxCapturedTextBytes.
    // Capture then starts an empty test and goes on receiving. A test that goes on past the cap
    // stays the same dropped test, told once, until a new test begins: at the next end-of-test
    // frame, or at the next vehicle block (its "FAHRZ.TYP" line).
    using DropNotice = std::function<void(const Said &notice)>;
    void setDropNotice(DropNotice notice) { m_dropNotice = std::move(notice); }

    // Called for every test stored, with the test's Id and its two texts, so that what belongs
    // with the row (its kept judgement) is written with it, in database, the database of the
    // table. On the local engine it runs in the row's own transaction: an error it throws undoes
    // the row. On the server the row commits on its own first (its key is what a commit whose
    // answer was lost is checked by) and the companion follows in a transaction of its own: an
    // error there leaves the row stored and is kept for TakeCompanionError.
    using StoredTestCompanion =
        std::function<void(int32_t id, const QByteArray &printData, const QByteArray &curveData)>;
    void setStoredTestCompanion(KovaDatabase *database, StoredTestCompanion companion);
    // Why the companion of a test stored on the server failed; empty when it did not. Cleared by
    // the call.
    QString TakeCompanionError() { return std::exchange(m_companionError, QString()); }

    // Starts an empty test: no lines, no order number, no vehicle block.
    void ResetCapture();

    void IgnoreFrame(FrameReceiver &receiver, int length);
    void OnSectionFrame(FrameReceiver &receiver);
    void OnTextLineFrame(FrameReceiver &receiver);
    void OnOptionsFrame(FrameReceiver &receiver);
    void OnCurveFrame(FrameReceiver &receiver);
    // Closes the test when more than 8 text lines arrived (otherwise the lines stay for the
    // next test): the finished test joins the tests waiting to be stored, the frame is consumed
    // and capture starts empty. When no test was waiting before, it is stored at once; an engine
    // error then propagates after all that, and the test stays waiting, nothing of it lost or
    // mixed into the next test. Behind a test that waits, a finished test only joins the queue:
    // StoreWaitingTests stores them in their order.
    void OnEndOfTest(FrameReceiver &receiver);

    // Stores the tests whose end frame was handled but that the database has not taken yet,
    // oldest first, each printed at once after it is posted. An engine error propagates and
    // leaves the test that failed and those behind it waiting; so does a print error, for the
    // tests behind the printed one. A test whose commit broke off without an answer (a server
    // that went away) stays waiting too, and the next try first looks whether its row came
    // through: every test is stored once, and handed to the printer once it is certainly stored.
    void StoreWaitingTests();
    // How many finished tests wait to be stored.
    int WaitingTests() const { return int(m_waiting.size()); }
    // The two texts (print data, curve data) of each waiting test, oldest first, as they will be
    // stored.
    std::vector<std::pair<QByteArray, QByteArray>> WaitingTestTexts() const;

private:
    // A closed test as it will be stored: its fields are taken when its end frame arrives.
    struct FinishedTest {
        QString registration;
        QDateTime storedAt;
        QString orderNumber;
        std::optional<double> km;
        QString hu;
        QString au;
        QByteArray printData;
        QByteArray curveData;
        // The key of a try whose commit broke off without an answer: the row may be stored.
        std::optional<QVariant> uncertainKey;
    };
    FinishedTest finishedTest() const;
    // Appends the row, or finds it stored by a try whose outcome was unknown; returns its Id. The
    // row is not left half-appended on an engine error.
    int32_t post(FinishedTest &test);

    // True when bytes more fit under the cap of the text (PrintData or CurveData); otherwise the
    // test is dropped (the frame with it) and false returned.
    bool fits(int64_t stored, int64_t bytes, LangRow textName);
    void appendPrintLine(const QString &line);

    CaptureState &m_capture;
    CurveSet &m_curves;
    KovaTable &m_messungen;
    NewTestPrinter *m_printer;
    Clock m_clock;
    DropNotice m_dropNotice;
    KovaDatabase *m_companionDatabase = nullptr;
    StoredTestCompanion m_companion;
    QString m_companionError;
    bool m_dropTold = false; // the test being received was dropped, and that was told
    std::deque<FinishedTest> m_waiting;
};

// The lane's month and one-digit year at characters p..p+2 (counted from 1) of line as "MM.YYYY",
// the decade taken from currentYear; empty when the month is blank.
QString ExpandMonthYear(const QString &line, int p, int currentYear);
// A stored text: every line followed by CR LF, in Windows-1252.
QByteArray TextBlob(const QStringList &lines);
// The line without leading and trailing blanks and control characters.
QString TrimBlanksAndControls(const QString &text);
