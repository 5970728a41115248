// The company address dialog on a station's own program folder: "Params.ini" written with lines of
// at most 49 characters and always 7968 bytes, "Abbrechen" changing nothing, a refused write
// keeping the dialog open, and the dialog not blocking the main window.
#include "Firma.h"
#include "base/codepage.h"
#include "station.h"
#include "testsupport.h"
#include "writesrefused.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CompanyDialog : public testing::Test {
protected:
    void SetUp() override {
        station.ownProgramFolder();
        station.start();
        dialog = station.windows->foFirma.get();
        station.assi().findChild<QAction *>("Firmenanschrift1")->trigger();
    }
    QString file() const { return station.programFolder + "Params.ini"; }
    void type(const std::array<QString, 8> &lines) {
        for (int n = 1; n <= 8; ++n) {
            // Typed as the keyboard would insert it (umlauts included).
            dialog->edit(n)->selectAll();
            dialog->edit(n)->insert(lines[size_t(n - 1)]);
        }
    }
    void click(const char *button) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
    }

    TestStation station;
    TfoFirma *dialog = nullptr;
};

} // namespace

TEST_F(CompanyDialog, OpensFromTheMenuWithoutBlockingTheMainWindow) {
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(station.assi().isEnabled());
}

TEST_F(CompanyDialog, SpeichernWritesLinesOfAtMost49CharactersIn7968Bytes) {
    const QString sixty =
        QStringLiteral("Prüfstelle Müller GmbH & Co. KG, Fahrzeugprüfung und Service");
    ASSERT_EQ(sixty.size(), 60);
    type({sixty, "Hauptstraße 12", "80331 München", "", "089 123456", "089 123457",
          "info@example.de", "www.example.de"});
    click("Button1");
    EXPECT_FALSE(dialog->isVisible());

    const QByteArray bytes = ReadFileBytes(file());
    ASSERT_EQ(bytes.size(), 7968);
    EXPECT_EQ(bytes.left(50), ToCp1252(sixty.left(49)) + QByteArray(1, '\0'));
    EXPECT_EQ(bytes.mid(51, 15), QByteArray("Hauptstra\xDF"
                                            "e 12\0",
                                            15));
    EXPECT_EQ(bytes.at(153), '\0'); // the free fourth line, empty
    EXPECT_EQ(bytes.mid(357, 15), QByteArray("www.example.de\0", 15));
    EXPECT_EQ(station.assi().state().CompanyLines[0], sixty.left(49));

    // Shown again: the stored lines; after a restart: read from the file.
    dialog->show();
    EXPECT_EQ(dialog->edit(1)->text(), sixty.left(49));
    EXPECT_EQ(dialog->edit(3)->text(), QStringLiteral("80331 München"));
}

TEST_F(CompanyDialog, AllEmptyEditsStillWriteTheWholeFile) {
    type({});
    click("Button1");
    const QByteArray bytes = ReadFileBytes(file());
    EXPECT_EQ(bytes, QByteArray(7968, '\0'));
    for (const QString &line : station.assi().state().CompanyLines)
        EXPECT_TRUE(line.isEmpty());
}

TEST_F(CompanyDialog, AbbrechenChangesNothing) {
    type({"Neue Firma"});
    click("Button2");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_TRUE(station.assi().state().CompanyLines[0].isEmpty());
    dialog->show();
    EXPECT_TRUE(dialog->edit(1)->text().isEmpty());
}

TEST_F(CompanyDialog, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
    type({"Alte Firma"});
    click("Button1");
    const QByteArray before = ReadFileBytes(file());
    dialog->show();
    type({"Neue Firma", "Neue Straße"});
    {
        WritesRefused refused;
        click("Button1");
    }
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Params.ini")) << errors[0].toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // The new lines are in memory for the reports; the file on disk is the old one, whole.
    EXPECT_EQ(station.assi().state().CompanyLines[0], QStringLiteral("Neue Firma"));
    EXPECT_EQ(ReadFileBytes(file()), before);
}
