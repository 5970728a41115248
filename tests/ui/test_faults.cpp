// Faults while the main window runs on a real station: the serial device going away and coming
// back, another program holding the database locked while a test ends, and a disk that refuses
// the settings and company files. Every complete test ends up stored; every error is shown.
#include "Grundeinstellung.h"
#include "app/pagedlistmodel.h"
#include "app/station.h"
#include "base/error.h"
#include "errorbox.h"
#include "lanestream.h"
#include "link/comport.h"
#include "link/testcapture.h"
#include "lockingshell.h"
#include "programrun.h"
#include "rawsqlite.h"
#include "settings/Firma.h"
#include "station.h"
#include "store/database.h"
#include "testlisttab.h"
#include "testsupport.h"
#include "writesrefused.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

QPushButton *Button(QWidget &window, const QString &text) {
    for (QPushButton *button : window.findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A whole test without the frame that would release its end: the lane falls silent after it.
QByteArray SilentTestBytes(const QByteArray &plate) {
    QByteArray bytes = TestStation::TestBytes(plate);
    bytes.chop(10); // the trailing sync frame
    return bytes;
}

} // namespace

// The device behind "COM1:" goes away while a test waits for its release (the lane fell silent
// after it), and a new device is linked under the same name. Nothing crashes, nothing is
// reported (a lost line is not an error of the program), and once the settings are saved the
// waiting test is stored as the new line's first bytes arrive, then the new line's tests.
TEST(Faults, SerialDeviceGoneAndBackAfterSavingTheSettings) {
    TestStation station;
    auto first = std::make_unique<PseudoTerminal>();
    station.linkPort(1, first->slavePath());
    station.start();
    ASSERT_TRUE(station.playAndWait(*first, "BEFORE 1", 1));
    ASSERT_TRUE(first->write(SilentTestBytes("SILENT 2")));
    ASSERT_TRUE(WaitFor([&] { return first->pendingAtSlave() == 0; }));
    QTest::qWait(300); // a few polls with the test read

    first.reset(); // the device is gone
    QTest::qWait(500);
    EXPECT_EQ(station.unprocessed().model().rowCount(), 1);

    PseudoTerminal second;
    station.linkPort(1, second.slavePath());
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    ASSERT_TRUE(station.playAndWait(second, "AFTER 3", 3));
    EXPECT_EQ(Plates(station.unprocessed()), (QStringList{"AFTER 3", "SILENT 2", "BEFORE 1"}));
}

// A device that went away is opened again by itself once a device is there under the same name,
// so a replugged adapter needs no visit to the settings.
TEST(Faults, SerialDeviceGoneAndBackIsReopenedWithoutTheSettings) {
    TestStation station;
    auto first = std::make_unique<PseudoTerminal>();
    station.linkPort(1, first->slavePath());
    station.start();
    ASSERT_TRUE(station.playAndWait(*first, "BEFORE 1", 1));
    first.reset();
    EXPECT_TRUE(WaitFor(
        [&] { return station.assi().station().port().Handle() == TComport::InvalidHandle; }));

    PseudoTerminal second;
    station.linkPort(1, second.slavePath());
    ASSERT_TRUE(station.playAndWait(second, "AFTER 2", 2));
    EXPECT_NE(station.assi().station().port().Handle(), TComport::InvalidHandle);
    EXPECT_EQ(Plates(station.unprocessed()), (QStringList{"AFTER 2", "BEFORE 1"}));
}

// Another program holds the database file locked while a test ends: the real error box opens,
// and while nobody closes it the lane's next tests arrive at line speed. Receiving does not wait
// for the box: the waiting test and the twelve behind it are all stored, in order, with the box
// still open, and the box is the only one. (The retry's timing and its once-only report are the
// receiving core's, tested there with a clock of the test's own.)
TEST(Faults, AnOpenErrorBoxDoesNotStopReceiving) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "BEFORE 1", 1));
    const QString file = station.assi().database().filePath();
    SetErrorBoxHook({}); // the real, non-modal box
    {
        LockingShell shell(file, QStringLiteral("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(station.lane.write(TestStation::TestBytes("LOCKED 2")));
        // The lane's next frames release the test's end.
        ASSERT_TRUE(WaitFor([&] {
            station.lane.write(LaneStream().sync().bytes());
            QTest::qWait(50);
            return station.assi().station().StoreFailing();
        }));
        shell.release();
    }
    QMessageBox *box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        const auto boxes = station.assi().findChildren<QMessageBox *>();
        box = boxes.isEmpty() ? nullptr : boxes.first();
        return box && box->isVisible();
    }));
    EXPECT_TRUE(box->text().contains(QStringLiteral("locked"))) << box->text().toStdString();
    QStringList expected{"LOCKED 2", "BEFORE 1"};
    for (int i = 1; i <= 12; ++i) {
        const QByteArray plate = "LINE " + QByteArray::number(i);
        expected.prepend(QString::fromLatin1(plate));
        const QByteArray bytes = TestStation::TestBytes(plate);
        // At the lane's 960 bytes a second, a frame at a time.
        for (int at = 0; at < bytes.size(); at += 96) {
            ASSERT_TRUE(station.lane.write(bytes.mid(at, 96)));
            QTest::qWait(100);
        }
    }
    ASSERT_TRUE(station.playAndWait(station.lane, "LAST 15", 15))
        << Plates(station.unprocessed()).join(' ').toStdString();
    expected.prepend(QStringLiteral("LAST 15"));
    EXPECT_EQ(Plates(station.unprocessed()), expected);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(station.assi().findChildren<QMessageBox *>().size(), 1);
    box->close();
}

// Closing while the database refuses a delivered test: the operator is asked; "wait" keeps the
// window open and receiving, "save" writes the waiting tests into a file that kovactl import
// stores again, and says where.
TEST(Faults, ClosingWithATestTheDatabaseRefusesWaitsOrSavesItToAFile) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "BEFORE 1", 1));
    const QString file = station.assi().database().filePath();
    QStringList questions;
    UnstoredChoice answer = UnstoredChoice::Wait;
    SetUnstoredQuestionHook([&](const QString &question) {
        questions << question;
        return answer;
    });
    LockingShell shell(file, QStringLiteral("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(station.lane.write(SilentTestBytes("REFUSED 2")));
    ASSERT_TRUE(WaitFor([&] { return station.lane.pendingAtSlave() == 0; }));
    EXPECT_FALSE(station.assi().close());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains(QStringLiteral("locked")))
        << questions.first().toStdString();
    EXPECT_TRUE(station.assi().station().receiveTimer().isActive());

    answer = UnstoredChoice::SaveToFile;
    EXPECT_TRUE(station.assi().close());
    SetUnstoredQuestionHook({});
    shell.release();
    const QStringList saved =
        QDir(station.dir.path()).entryList({QStringLiteral("unstored-tests-*.lane")});
    ASSERT_EQ(saved.size(), 1);
    const QStringList notices = station.takeErrors();
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_TRUE(notices.last().contains(saved.first())) << notices.join('\n').toStdString();

    // The file is a lane stream: kovactl import stores the refused test.
    station.windows.reset();
    ProgramRun import = RunProgram(QStringLiteral("kovactl"),
                                   {QStringLiteral("--workdir"), station.dir.path(),
                                    QStringLiteral("import"), station.path(saved.first())});
    EXPECT_EQ(import.exitCode, 0) << import.err.toStdString();
    EXPECT_EQ(import.out, "stored 2 REFUSED 2\n");
}

// A test whose end arrived as the lane's last bytes waits for a byte that would release it;
// closing the window stores it instead of losing it.
TEST(Faults, ClosingTheWindowStoresTheTestWhoseEndArrivedLast) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.lane.write(SilentTestBytes("LAST 1")));
    ASSERT_TRUE(WaitFor([&] { return station.lane.pendingAtSlave() == 0; }));
    QTest::qWait(300);
    const QString file = station.assi().database().filePath();
    station.assi().close();
    RawSqlite raw(file);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT Kennzeichen FROM Messungen")).toString(),
              QStringLiteral("LAST 1"));
}

// A disk that refuses every byte while "OK" saves the settings: the error names the file, the
// old 32 bytes stay, the dialog stays open, and the window goes on receiving.
TEST(Faults, FullDiskWhileSavingTheSettingsKeepsTheOldFile) {
    TestStation station;
    station.start();
    const QString file = station.path("KOVA_Assistant.ini");
    const QByteArray before = ReadFileBytes(file);
    TfoGrundeinstellung &dialog = *station.windows->foGrundeinstellung;
    dialog.show();
    dialog.PrintModeGroup()->button(1)->click();
    {
        WritesRefused refused;
        QTest::mouseClick(Button(dialog, "OK"), Qt::LeftButton);
    }
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("KOVA_Assistant.ini")))
        << errors.first().toStdString();
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QDir(station.dir.path()).entryList({QStringLiteral("*.ini*")}, QDir::Files),
              QStringList{QStringLiteral("KOVA_Assistant.ini")});
    // The print mode chosen holds in memory although the file kept the old one, so the next test
    // is printed as it arrives: into a PDF file here, as there is no printer.
    const QString printed = station.path(QStringLiteral("printed.pdf"));
    QPrinter &printer = station.assi().printer().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    ASSERT_TRUE(station.playAndWait(station.lane, "AFTER 1", 1));
}

// The same for the company address file, saved from the running assistant's state as its dialog
// saves it.
TEST(Faults, FullDiskWhileSavingTheCompanyFileKeepsTheOldFile) {
    TestStation station;
    station.start();
    ReportContext &context = station.assi().state();
    context.ProgramFolder = station.dir.path() + QLatin1Char('/');
    CompanyLineTexts lines;
    lines[0] = QStringLiteral("Prüfstelle Nord");
    SaveCompanyLines(context, lines);
    const QByteArray before = ReadFileBytes(CompanyFilePath(context));
    ASSERT_EQ(before.size(), CompanyFileSize);
    lines[0] = QStringLiteral("Prüfstelle Süd");
    {
        WritesRefused refused;
        try {
            SaveCompanyLines(context, lines);
            ADD_FAILURE() << "a refused write was reported as done";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("Params.ini"))) << error.what();
        }
    }
    EXPECT_EQ(ReadFileBytes(CompanyFilePath(context)), before);
}
