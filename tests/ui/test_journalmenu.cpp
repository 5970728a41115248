// The journal in the main window: "Datei / Prüfcode auf Berichten drucken" switches the code on
// the reports on for the station, and "Datei / Prüfcode prüfen …" says of a printed code whether
// its test is unchanged, on a station that received its test through the lane.
#include "app/verificationcodes.h"
#include "rawsqlite.h"
#include "station.h"
#include "store/database.h"
#include "store/journalverify.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the next code dialog with code, after a screenshot of it.
void AnswerCodeDialog(const QString &code) {
    QTimer::singleShot(0, [code] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(code);
        SaveScreenshot(dialog, QStringLiteral("journal-code-dialog"));
        dialog->accept();
    });
}

} // namespace

TEST(JournalMenu, APrintedCodeIsCheckedUnderDatei) {
    TestStation station;
    station.start();
    ASSERT_TRUE(station.playAndWait(station.lane, "M-AB 123", 1));
    TfoAssi &assi = station.assi();
    const QString code = TestVerificationCode(assi.database(), 1);
    ASSERT_FALSE(code.isEmpty());

    // Off by default; switched on, the station keeps it.
    EXPECT_FALSE(assi.printCodesAction()->isChecked());
    assi.printCodesAction()->trigger();
    EXPECT_TRUE(LoadPrintVerificationCode(station.dir.path()));
    EXPECT_EQ(assi.printCodesAction()->text(), QStringLiteral("Prüfcode auf Berichten drucken"));

    AnswerCodeDialog(code);
    assi.checkCodeAction()->trigger();
    QStringList boxes = station.takeErrors();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Test 1 (M-AB 123, ")) &&
                boxes[0].endsWith(QStringLiteral(") ist unverändert seit Journaleintrag 1.")))
        << boxes[0].toStdString();

    RawSqlite(assi.database().filePath())
        .run(QStringLiteral("UPDATE Messungen SET Km = 1 WHERE Id = 1"));
    AnswerCodeDialog(code.toLower());
    assi.checkCodeAction()->trigger();
    boxes = station.takeErrors();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(
        "wurde seit Journaleintrag 1 geändert: am Programm vorbei (nicht im Journal): Km")))
        << boxes[0].toStdString();

    AnswerCodeDialog(QStringLiteral("1-AAAA-AAAA"));
    assi.checkCodeAction()->trigger();
    EXPECT_EQ(station.takeErrors(),
              QStringList{QStringLiteral("Kein Test hat den Prüfcode 1-AAAA-AAAA.")});
    SaveScreenshot(&assi, QStringLiteral("journal-main-window"));
}
