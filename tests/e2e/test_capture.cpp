// Test capture fed through the real frame receiver, storing into a real SQLite file and, when a
// test server is named, into a real PostgreSQL database.
#include "app/appstate.h"
#include "base/error.h"
#include "lanestream.h"
#include "link/framereceiver.h"
#include "link/testcapture.h"
#include "rawsqlite.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class RecordingPrinter : public NewTestPrinter {
public:
    void PrintNewTest(int32_t Id) override { printed.push_back(Id); }
    std::vector<int32_t> printed;
};

QByteArray Blob(const QList<QByteArray> &lines) {
    QByteArray blob;
    for (const QByteArray &line : lines)
        blob += line + "\r\n";
    return blob;
}

QByteArray Hex(const std::vector<int> &values) {
    QByteArray text;
    for (int value : values)
        text += QByteArray::number(value, 16).toUpper().rightJustified(2, '0') + ' ';
    return text;
}

template <typename Base> class CaptureFixture : public Base {
protected:
    explicit CaptureFixture(const std::string &driver) : testDb(driver) {}

    TestDatabase testDb;
    std::unique_ptr<KovaDatabase> database = testDb.open();
    KovaTable messungen{*database, MessungenTable()};
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    RecordingPrinter printer;
    std::unique_ptr<TestCapture> capture;
    std::unique_ptr<FrameReceiver> receiver;

    void SetUp() override {
        if (testDb.skipped())
            GTEST_SKIP() << TestDatabase::SkipReason;
        messungen.open();
        capture =
            std::make_unique<TestCapture>(state->capture, state->curves, messungen, &printer, [] {
                return QDateTime(QDate(2024, 3, 10), QTime(14, 5, 33));
            });
        receiver = std::make_unique<FrameReceiver>(*capture);
    }

    void feed(const LaneStream &stream) { stream.feed(*receiver); }

    // Positions the test table on the row of the last printed test.
    void goToLastStored() {
        ASSERT_FALSE(printer.printed.empty());
        ASSERT_TRUE(messungen.findKey(printer.printed.back()));
    }
    QString field(const char *name) const { return messungen.fieldText(QString::fromLatin1(name)); }
};

// Runs on every driver.
class CaptureTest : public CaptureFixture<testing::TestWithParam<std::string>> {
protected:
    CaptureTest() : CaptureFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Drivers, CaptureTest, testing::ValuesIn(TestDrivers()), DriverName);

// A lock of the local file, held by another program.
class LocalCaptureTest : public CaptureFixture<testing::Test> {
protected:
    LocalCaptureTest() : CaptureFixture("SQLite") {}
};

TEST_P(CaptureTest, StoresAFinishedTestAsAnUnprocessedRow) {
    LaneStream stream;
    stream.syncPattern().section(0x31).text("      0042").options().text("L\xC4NGE 3,5 M");
    stream.vehicleBlock("KM  123456", "\t M-AB 123\x01", "HU/AU     065075");
    stream.curve(0, QByteArray("\x07\x07\x08\x06\x09", 5)).section(0x00).endOfTest();
    feed(stream);

    ASSERT_EQ(printer.printed.size(), 1u);
    goToLastStored();
    EXPECT_EQ(field("Kennzeichen"), QStringLiteral("M-AB 123"));
    EXPECT_EQ(field("AuftragsNr"), QStringLiteral("4711    "));
    EXPECT_EQ(messungen.fieldDouble(QStringLiteral("Km")), 123456.0);
    EXPECT_EQ(field("HU"), QStringLiteral("06.2025"));
    EXPECT_EQ(field("AU"), QStringLiteral("07.2025"));
    EXPECT_EQ(field("Bearbeitet"), QStringLiteral("n"));
    EXPECT_EQ(field("Datum"), QStringLiteral("2024-03-10"));
    EXPECT_EQ(field("Uhrzeit"), QStringLiteral("14:05:33"));

    const QByteArray printData =
        Blob({"$31", "      0042      ", " Optionen ", "L\xC4NGE 3,5 M     ", "AUFTRAG 4711    ",
              "FAHRZ.TYP  PKW  ", "L1              ", "L2              ", "L3              ",
              "KM  123456      ", "L5              ", "L6              ", "L7              ",
              "\t M-AB 123\x01     ", "HU/AU     065075", "L10             ", "$00"});
    EXPECT_EQ(messungen.fieldBytes(QStringLiteral("Druckdaten")), printData);

    // Channel 0: the first sample (7) is the zero; the last two are the section frame's bytes
    // 0x02 and 0xE7, less the zero.
    std::vector<int> samples(512, 0);
    samples[2] = 1, samples[4] = 2;
    samples[511] = 0xE7 - 7;
    QList<QByteArray> curveLines{"$00"};
    for (int k = 0; k < 32; ++k)
        curveLines << Hex(
            std::vector<int>(samples.begin() + 16 * k, samples.begin() + 16 * k + 16));
    EXPECT_EQ(messungen.fieldBytes(QStringLiteral("Grafikdaten")), Blob(curveLines));
    EXPECT_EQ(state->curves.CurveSamples[0][511], double(0xE7 - 7));

    // The capture starts afresh.
    EXPECT_TRUE(state->capture.PrintData.isEmpty());
    EXPECT_TRUE(state->capture.CurveData.isEmpty());
    EXPECT_TRUE(state->capture.OrderNumber.isEmpty());
    EXPECT_FALSE(state->capture.VehicleBlockSeen);
    EXPECT_EQ(state->capture.VehicleBlockLines[7], QString());
}

TEST_P(CaptureTest, EightLinesDoNotCloseATest) {
    LaneStream eight;
    eight.syncPattern();
    for (int i = 1; i <= 8; ++i)
        eight.text("FIRST " + QByteArray::number(i));
    eight.endOfTest();
    feed(eight);
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_EQ(state->capture.PrintData.size(), 8);
    messungen.first();
    EXPECT_TRUE(messungen.isEmpty());

    LaneStream next;
    next.vehicleBlock("KM  1", "B-C 1", "").endOfTest();
    feed(next);
    ASSERT_EQ(printer.printed.size(), 1u);
    goToLastStored();
    const QByteArray printData = messungen.fieldBytes(QStringLiteral("Druckdaten"));
    EXPECT_TRUE(printData.startsWith("FIRST 1         \r\nFIRST 2         \r\n"))
        << printData.data();
    EXPECT_EQ(printData.count("\r\n"), 8 + 12);
    EXPECT_EQ(field("Kennzeichen"), QStringLiteral("B-C 1"));
}

TEST_P(CaptureTest, VehicleBlockGivesRegistrationMileageAndDates) {
    struct Case {
        const char *kmLine;
        const char *datesLine;
        const char *km; // as stored; "" for an empty field
        const char *hu;
        const char *au;
    };
    const Case cases[] = {
        {"KM  123456", "HU/AU     065075", "123456", "06.2025", "07.2025"},
        {"KM   1234,5", "HU/AU     065075", "1234,5", "06.2025", "07.2025"},
        {"KM  12.345", "HU/AU       5075", "", "", "07.2025"}, // not a number; blank HU month
        {"KM  ABC", "HU/AU     06    ", "", "06.202 ", ""},
        {"KM", "", "", "", ""},
    };
    LaneStream stream;
    stream.syncPattern();
    for (const Case &c : cases)
        stream.vehicleBlock(c.kmLine, "  KA-X 77  ", c.datesLine).endOfTest();
    feed(stream);
    ASSERT_EQ(printer.printed.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(messungen.findKey(printer.printed[i]));
        EXPECT_EQ(field("Kennzeichen"), QStringLiteral("KA-X 77"));
        EXPECT_EQ(field("Km"), QString::fromLatin1(cases[i].km)) << cases[i].kmLine;
        EXPECT_EQ(field("HU"), QString::fromLatin1(cases[i].hu)) << cases[i].datesLine;
        EXPECT_EQ(field("AU"), QString::fromLatin1(cases[i].au)) << cases[i].datesLine;
    }
    // The mileage text that is not a number stays in the print data.
    ASSERT_TRUE(messungen.findKey(printer.printed[2]));
    EXPECT_TRUE(messungen.fieldBytes(QStringLiteral("Druckdaten")).contains("KM  12.345"));
}

TEST_P(CaptureTest, SecondVehicleTypeLineRestartsTheBlockAndNoBlockStoresEmptyFields) {
    LaneStream stream;
    stream.syncPattern().text("FAHRZ.TYP  LKW").text("X1").text("X2").text("X3");
    stream.vehicleBlock("KM  5", "RIGHT 1", "").endOfTest();
    for (int i = 0; i < 9; ++i)
        stream.text("NO BLOCK");
    stream.endOfTest();
    feed(stream);
    ASSERT_EQ(printer.printed.size(), 2u);
    ASSERT_TRUE(messungen.findKey(printer.printed[0]));
    EXPECT_EQ(field("Kennzeichen"), QStringLiteral("RIGHT 1"));
    EXPECT_EQ(field("Km"), QStringLiteral("5"));
    ASSERT_TRUE(messungen.findKey(printer.printed[1]));
    // The order number of the stored test does not carry over; the block is empty.
    for (const char *name : {"Kennzeichen", "AuftragsNr", "Km", "HU", "AU"})
        EXPECT_EQ(field(name), QString()) << name;
}

TEST(ExpandMonthYear, TakesTheDecadeFromTheCurrentYear) {
    struct Case {
        const char *line;
        int p;
        int year;
        const char *expected;
    };
    const Case cases[] = {
        {"HU/AU     065075", 11, 2024, "06.2025"}, {"HU/AU     065075", 14, 2024, "07.2025"},
        {"HU/AU     065075", 11, 2031, "06.2035"}, {"HU/AU       5075", 11, 2024, ""},
        {"HU/AU     06", 11, 2024, "06.202"},      {"HU", 11, 2024, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandMonthYear(QString::fromLatin1(c.line), c.p, c.year),
                  QString::fromLatin1(c.expected))
            << c.line << " " << c.p;
}

TEST_P(CaptureTest, CurveFramesCorrectTheZeroBelowChannel40) {
    const QByteArray rising("\x1e\x1e\x1f\x1d\x1c\x40", 6);
    LaneStream stream;
    stream.syncPattern().curve(5, rising).curve(39, rising).curve(40, rising).curve(200, rising);
    stream.text("END");
    feed(stream);
    const QStringList &lines = state->capture.CurveData;
    ASSERT_EQ(lines.size(), 4 * 33);
    struct Case {
        int block;
        const char *header;
        const char *firstLineStart;
        const char *lastLineEnd; // the two bytes of the next frame, corrected
    };
    const Case cases[] = {
        {0, "$05", "00 00 01 00 00 22 00 ", "00 00 00 00 00 87 "}, // 0x02, 0xA5 less 30
        {1, "$27", "00 00 01 00 00 22 00 ", "00 00 00 00 00 87 "}, // the last corrected channel
        {2, "$28", "1E 1E 1F 1D 1C 40 00 ", "00 00 00 00 02 A5 "},
        {3, "$C8", "1E 1E 1F 1D 1C 40 00 ", "00 00 00 00 02 05 "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lines[33 * c.block], QString::fromLatin1(c.header));
        EXPECT_TRUE(lines[33 * c.block + 1].startsWith(QString::fromLatin1(c.firstLineStart)))
            << lines[33 * c.block + 1].toStdString();
        EXPECT_TRUE(lines[33 * c.block + 32].endsWith(QString::fromLatin1(c.lastLineEnd)))
            << lines[33 * c.block + 32].toStdString();
        for (int k = 1; k <= 32; ++k)
            EXPECT_EQ(lines[33 * c.block + k].size(), 48);
    }
    EXPECT_EQ(state->curves.CurveSamples[5][2], 1.0);
    EXPECT_EQ(state->curves.CurveSamples[5][3], 0.0);
    EXPECT_EQ(state->curves.CurveSamples[40][0], 30.0);
    EXPECT_EQ(state->curves.CurveSamples[40][511], double(0xA5));
    // Channel 200 has no row: no other channel received its samples.
    for (int channel = 0; channel < CurveSet::ChannelCount; ++channel) {
        if (channel == 5 || channel == 39 || channel == 40)
            continue;
        for (double sample : state->curves.CurveSamples[size_t(channel)])
            ASSERT_EQ(sample, 0.0) << channel;
    }
}

TEST_P(CaptureTest, SectionOptionsIgnoredAndCutLines) {
    LaneStream stream;
    stream.syncPattern().section(0x20).section(0x1A).section(0x08).ignored(8).ignored(9);
    stream.ignored(10)
        .options()
        .text(QByteArray("AB\0CD", 5))
        .text(QByteArray("AUFTRAG 47\0 11", 14));
    stream.text(QByteArray("\0", 1));
    feed(stream);
    EXPECT_EQ(state->capture.PrintData,
              (QStringList{"$20", "$1A", "$08", " Optionen ", "AB", "AUFTRAG 47", ""}));
    EXPECT_EQ(state->capture.OrderNumber, QStringLiteral("47"));
    EXPECT_EQ(state->capture.PrintLineCount, 3);
}

// A lock held by another program while a test ends: the error reaches the caller, the test
// waits whole (nothing printed, nothing mixed into the next test) and is stored, first and on its
// own, once the lock is gone.
TEST_F(LocalCaptureTest, EngineFailureKeepsTheFinishedTestWaitingUntilItIsStored) {
    LaneStream first;
    first.syncPattern().vehicleBlock("KM  1", "FIRST 1", "").endOfTest();
    {
        RawSqlite other(database->filePath());
        other.run(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            feed(first);
            FAIL() << "storing into a locked database succeeded";
        } catch (const KovaError &error) {
            EXPECT_EQ(error.text(), database->filePath() + QStringLiteral(": database is locked"));
        }
        EXPECT_EQ(capture->WaitingTests(), 1);
        // Still locked: trying again fails the same way and keeps the test.
        EXPECT_THROW(capture->StoreWaitingTests(), KovaError);
        EXPECT_EQ(capture->WaitingTests(), 1);
        other.run(QStringLiteral("ROLLBACK"));
    }
    EXPECT_TRUE(printer.printed.empty());
    EXPECT_EQ(messungen.state(), KovaTable::State::Browse);
    // Capture went on with an empty test.
    EXPECT_EQ(state->capture.PrintLineCount, 0);
    EXPECT_TRUE(state->capture.PrintData.isEmpty());

    // The next test joins the queue behind the waiting one; storing takes both, in order.
    LaneStream second;
    second.vehicleBlock("KM  2", "SECOND 2", "").endOfTest();
    feed(second);
    EXPECT_EQ(capture->WaitingTests(), 2);
    EXPECT_TRUE(printer.printed.empty());
    capture->StoreWaitingTests();
    EXPECT_EQ(capture->WaitingTests(), 0);
    ASSERT_EQ(printer.printed.size(), 2u);
    const QString plates[] = {QStringLiteral("FIRST 1"), QStringLiteral("SECOND 2")};
    for (size_t k = 0; k < 2; ++k) {
        ASSERT_TRUE(messungen.findKey(printer.printed[k]));
        EXPECT_EQ(field("Kennzeichen"), plates[k]);
        EXPECT_EQ(messungen.fieldDouble(QStringLiteral("Km")), double(k + 1));
        const QByteArray printData = messungen.fieldBytes(QStringLiteral("Druckdaten"));
        EXPECT_EQ(printData.count("\r\n"), 12) << printData.data();
        EXPECT_TRUE(printData.contains(plates[k].toLatin1()));
        EXPECT_FALSE(printData.contains(plates[1 - k].toLatin1()));
    }
}

} // namespace

namespace {

// A test fills its curve data up to the cap exactly and is kept; one frame more drops it, said
// once, and the next test is captured from an empty state.
TEST_P(CaptureTest, TestIsDroppedOnlyPastTheCapOfItsText) {
    std::vector<QString> notices;
    capture->setDropNotice([&notices](const Said &notice) { notices.push_back(notice.English()); });
    constexpr int64_t FrameBytes = 5 + 32 * 50; // "$XX" and 32 lines of 16 samples, with CR LF
    const int fitting = int(MaxCapturedTextBytes / FrameBytes);
    LaneStream full;
    full.syncPattern();
    for (int i = 0; i < fitting; ++i)
        full.curve(1, QByteArray(4, char(i)));
    full.sync();
    feed(full);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(state->capture.CurveDataBytes, fitting * FrameBytes);
    EXPECT_EQ(TextBlob(state->capture.CurveData).size(), fitting * FrameBytes);

    LaneStream oneMore;
    oneMore.curve(2, QByteArray(4, '\x01')).sync();
    feed(oneMore);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], QStringLiteral("a test was dropped: its curve data grew past 1048576 "
                                         "bytes before an end-of-test frame"));
    EXPECT_TRUE(state->capture.CurveData.isEmpty());
    EXPECT_EQ(state->capture.CurveDataBytes, 0);

    LaneStream next;
    next.vehicleBlock("KM  1", "AFTER 1", "").curve(3, "\x05").endOfTest().sync();
    feed(next);
    ASSERT_EQ(printer.printed.size(), 1u);
    goToLastStored();
    EXPECT_EQ(field("Kennzeichen"), QStringLiteral("AFTER 1"));
    EXPECT_EQ(messungen.fieldBytes(QStringLiteral("Grafikdaten")).size(), FrameBytes);
}

} // namespace

namespace {

// A test that runs on past the cap several times over is one dropped test, told once; it ends
// where a new test begins (its end-of-test frame, or the next vehicle block), and a test dropped
// after that is told again. The test behind it is stored whole.
TEST_P(CaptureTest, ARunawayTestIsToldOncePerDroppedTest) {
    std::vector<QString> notices;
    capture->setDropNotice([&notices](const Said &notice) { notices.push_back(notice.English()); });
    const auto runaway = [this](const QByteArray &start, int megabytes) {
        LaneStream stream;
        stream.syncPattern().vehicleBlock("KM  1", start, "");
        // Curve frames of 1605 stored bytes each: megabytes times the cap and a little more.
        for (int i = 0; i < megabytes * 660; ++i)
            stream.curve(uint8_t(i % 96), QByteArray(4, char(i)));
        feed(stream);
    };
    struct Step {
        const char *what;
        std::function<void()> run;
        size_t notices; // told so far
    };
    const Step steps[] = {
        {"a flood of three and a half caps", [&] { runaway("RUNAWAY 1", 3); }, 1},
        {"its end-of-test frame", [&] { feed(LaneStream().endOfTest()); }, 1},
        {"a second runaway test", [&] { runaway("RUNAWAY 2", 2); }, 2},
        {"a third behind a new vehicle block, no end between", [&] { runaway("RUNAWAY 3", 2); }, 3},
        {"a test that ends",
         [&] { feed(LaneStream().endOfTest().vehicleBlock("KM  9", "AFTER 9", "").endOfTest()); },
         3},
    };
    for (const Step &step : steps) {
        step.run();
        EXPECT_EQ(notices.size(), step.notices) << step.what;
    }
    for (const QString &notice : notices)
        EXPECT_EQ(notice, QStringLiteral("a test was dropped: its curve data grew past 1048576 "
                                         "bytes before an end-of-test frame"));
    ASSERT_EQ(printer.printed.size(), 1u);
    goToLastStored();
    EXPECT_EQ(field("Kennzeichen"), QStringLiteral("AFTER 9"));
}

} // namespace
