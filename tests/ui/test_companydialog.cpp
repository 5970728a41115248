// The company address dialog on a station's own program folder: "Params.ini" written with lines of
// at most 49 characters and always 7968 bytes, "Abbrechen" changing nothing, a refused write
// keeping the dialog open, and the dialog not blocking the main window. The edits take what the
// file keeps, in the code page of the station's language, and say how each line prints.
#include "Firma.h"
#include "base/codepage.h"
#include "canvas/recordingcanvas.h"
#include "reports/hprint.h"
#include "station.h"
#include "testsupport.h"
#include "writesrefused.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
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

namespace {

// Types the text into the edit key by key, each key carrying its character, as a keyboard of
// that language would.
void TypeText(QLineEdit *edit, const QString &text) {
    edit->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

// The numeric report of the window's current test, recorded as it is printed on A4 at 300 dpi.
std::unique_ptr<RecordingCanvas> PrintedReport(TestStation &station) {
    auto canvas = std::make_unique<RecordingCanvas>(300);
    ReportRenderer renderer(station.assi().state(), station.assi().state(),
                            station.assi().evaluated());
    renderer.RenderReport(false, 0, ReportKind::Numeric, *canvas,
                          PrinterInfo{2480, 3508, 300, 300});
    return canvas;
}

// A station whose languages file is the shipped one of its variant (none: the built-in table).
void UseLanguageFile(TestStation &station, const char *file) {
    const QString folder = station.ownStationFolder();
    if (*file)
        WriteFileBytes(folder + "languages.tsv", ReadFileBytes(SourceDir() + "/" + file));
}

} // namespace

// Typed key by key, an address keeps what the station's file can keep: at most 49 characters, of
// the code page of its variant. What is typed is stored, read back after a restart and printed
// in the report's header as typed.
TEST(CompanyAddress, ALineTypedIsStoredReadBackAndPrintedAsTyped) {
    struct Case {
        const char *name;
        const char *languageFile;
        const char *typed;
        const char *kept; // what the edit takes
        QByteArray bytes; // the line in the file
    };
    const Case cases[] = {
        {"Polish", "docs/languages-pl.tsv", "Łódź, ul. Żółta 5", "Łódź, ul. Żółta 5",
         "\xA3\xF3"
         "d\x9F, ul. \xAF\xF3\xB3ta 5"},
        {"Russian", "docs/languages-ru.tsv", "Москва, ул. Тверская 7", "Москва, ул. Тверская 7",
         "\xCC\xEE\xF1\xEA\xE2\xE0, \xF3\xEB. \xD2\xE2\xE5\xF0\xF1\xEA\xE0\xFF 7"},
        {"German, Polish letters", "", "Łódź", "ód",
         "\xF3"
         "d"},
        {"German, 60 characters", "",
         "Prüfstelle Müller GmbH & Co. KG, Fahrzeugprüfung und Service",
         "Prüfstelle Müller GmbH & Co. KG, Fahrzeugprüfung ",
         "Pr\xFC"
         "fstelle M\xFCller GmbH & Co. KG, Fahrzeugpr\xFC"
         "fung "},
    };
    for (const Case &c : cases) {
        TestStation station;
        UseLanguageFile(station, c.languageFile);
        station.start();
        TfoFirma &dialog = *station.windows->foFirma;
        station.assi().findChild<QAction *>("Firmenanschrift1")->trigger();
        TypeText(dialog.edit(3), QString::fromUtf8(c.typed));
        const QString kept = QString::fromUtf8(c.kept);
        EXPECT_EQ(dialog.edit(3)->text(), kept) << c.name;
        QTest::mouseClick(dialog.findChild<QPushButton *>("Button1"), Qt::LeftButton);
        const QByteArray bytes = ReadFileBytes(station.stationFolder + "Params.ini");
        ASSERT_EQ(bytes.size(), 7968) << c.name;
        EXPECT_EQ(bytes.mid(102, c.bytes.size() + 1), c.bytes + '\0') << c.name;

        // After a restart: read back as typed, shown in the dialog and printed in the header.
        station.windows.reset();
        station.start();
        EXPECT_EQ(station.assi().state().CompanyLines[2], kept) << c.name;
        station.assi().findChild<QAction *>("Firmenanschrift1")->trigger();
        EXPECT_EQ(station.windows->foFirma->edit(3)->text(), kept) << c.name;
        SaveScreenshot(station.windows->foFirma.get(), QStringLiteral("company-%1").arg(c.name));
        const auto report = PrintedReport(station);
        EXPECT_NE(report->findText(kept), nullptr) << c.name;
        EXPECT_TRUE(station.errors().isEmpty()) << c.name << station.errorText();
    }
}

// Beside each line the dialog says how it will print, and the printed report does as it says:
// whole at its size, condensed, or (too long to be read even at the smallest size) cut.
TEST(CompanyAddress, EachLineSaysHowItPrintsAndPrintsSo) {
    struct Case {
        int line;
        const char *text;
        TextFit fit;
    };
    const Case cases[] = {
        {1, "Prüfstelle Nord", TextFit::Full},
        {2, "Karosserie- und Fahrzeugbau Müller", TextFit::Condensed},
        {3, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", TextFit::Cut},
        {5, "Tel. 0241 123456 / Fax 0241 123457", TextFit::Full},
        {7, "WERKSTATT-ANNAHME@KAROSSERIE-LÜDENSCHEID.EXAMPLE", TextFit::Condensed},
    };
    const LangRow said[] = {txtCompanyFitFull, txtCompanyFitCondensed, txtCompanyFitCut};
    TestStation station;
    station.ownStationFolder();
    station.start();
    TfoFirma &dialog = *station.windows->foFirma;
    station.assi().findChild<QAction *>("Firmenanschrift1")->trigger();
    const AppState &state = station.assi().state();
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(dialog.fitLabel(n)->text().isEmpty()) << n;
    for (const Case &c : cases) {
        dialog.edit(c.line)->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.fitLabel(c.line)->text(), state.Text(said[int(c.fit)])) << c.text;
    }
    SaveScreenshot(&dialog, QStringLiteral("company-dialog"));
    QTest::mouseClick(dialog.findChild<QPushButton *>("Button1"), Qt::LeftButton);

    const auto report = PrintedReport(station);
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const RecordedText *drawn = nullptr;
        for (const RecordedText &t : report->texts())
            if (t.text == text || (t.text.endsWith(QStringLiteral("…")) &&
                                   text.startsWith(t.text.chopped(1)) && t.text.size() > 5))
                drawn = &t;
        ASSERT_NE(drawn, nullptr) << c.text;
        const bool whole = drawn->text == text;
        const bool atItsSize = drawn->font.pointSize == 10 && drawn->font.stretch == 100;
        EXPECT_EQ(whole, c.fit != TextFit::Cut) << c.text;
        EXPECT_EQ(atItsSize, c.fit == TextFit::Full) << c.text;
        EXPECT_GE(drawn->font.pointSize, MinTextPoints) << c.text;
    }
}
