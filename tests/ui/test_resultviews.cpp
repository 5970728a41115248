// The result views of the main window on a real station: the numeric preview and its scrolling,
// the curve views with their legends, the bar tab, the diagnostic page, the print menu with its
// print jobs and "Als PDF speichern…", and the captions of these controls.
#include "app/printservice.h"
#include "barview.h"
#include "canvas/reportpage.h"
#include "curveview.h"
#include "numericview.h"
#include "printmenu.h"
#include "station.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/schema.h"
#include "testsupport.h"

#include "rawsqlite.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Reads a fixture as raw bytes from tests/fixtures under SourceDir(), with no decoding. The tests
// store these bytes unchanged in the Druckdaten and Grafikdaten fields.
QByteArray Fixture(const char *name) {
    return ReadFileBytes(SourceDir() + QStringLiteral("/tests/fixtures/") + QLatin1String(name));
}

// The default print text of every ViewStation. The figures the bar tests expect (3320 and 3180 on
// the front axle) come from this file, so editing the fixture means updating those tests.
QByteArray RealisticPrintData() {
    return Fixture("realistic-printdata.txt");
}

QByteArray RealisticCurveData() {
    return Fixture("realistic-curvedata.txt");
}

// The curve text without the block of one channel ("$08": the front right wheel).
QByteArray WithoutChannel(const QByteArray &curveData, const QByteArray &marker) {
    // Splitting on '\n' alone leaves any '\r' on its line, so joining the kept lines with '\n'
    // gives back the original line endings.
    QList<QByteArray> lines = curveData.split('\n');
    QList<QByteArray> kept;
    // Each line beginning with '$' opens a block and decides whether that block is dropped.
    // Dropping lasts until the next '$' line, and lines before the first header are always kept.
    // Example with marker "$08": the lines "$07", "a", "$08", "b", "$09" come out as "$07", "a",
    // "$09".
    bool skipping = false;
    for (const QByteArray &line : lines) {
        // The header is trimmed before comparing so that a trailing '\r' or spaces still match the
        // marker.
        if (line.startsWith('$'))
            skipping = line.trimmed() == marker;
        if (!skipping)
            kept << line;
    }
    return kept.join('\n');
}

// The print data with the pedal column of one brake section ("$01") set to 0 on every line.
QByteArray WithoutPedal(const QByteArray &printData, const QByteArray &marker) {
    QList<QByteArray> lines = printData.split('\n');
    // Lines count as inside the section only after the matching header. The section ends at the
    // next header or at the first blank line, whichever comes first.
    bool inSection = false;
    for (QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        // Header lines are never rewritten; they only switch the section state.
        if (text.startsWith('$')) {
            inSection = text == marker;
            continue;
        }
        if (!inSection)
            continue;
        // A line of only whitespace ends the section, so the rows after it are left as they are
        // even though no new header came.
        if (text.isEmpty()) {
            inSection = false;
            continue;
        }
        // simplified() collapses runs of spaces, so the padded columns split into single fields.
        // Only a line with exactly four fields whose first field starts with a digit is treated as
        // a data row. Any other line in the section passes through unchanged.
        const QList<QByteArray> fields = text.simplified().split(' ');
        if (fields.size() != 4 || !fields[0].at(0) || !QChar(fields[0].at(0)).isDigit())
            continue;
        // The row is rebuilt with fixed right-aligned widths of 4, 3, 4 and 5 characters, and the
        // third field is replaced by "0". Example: the fields "7 12 85 410" become "   7 12   0
        // 410". A field longer than its width is not cut.
        const QString rebuilt = QStringLiteral("%1%2%3%4")
                                    .arg(QString::fromLatin1(fields[0]), 4)
                                    .arg(QString::fromLatin1(fields[1]), 3)
                                    .arg(QStringLiteral("0"), 4)
                                    .arg(QString::fromLatin1(fields[3]), 5);
        // The trimmed text lost the line's '\r', so it is added back when the original line had
        // one. Joining with '\n' then restores CR LF rows.
        line = rebuilt.toLatin1() + (line.endsWith('\r') ? "\r" : "");
    }
    return lines.join('\n');
}

// A test stored as the capture stores it, with its two texts.
int32_t StoreTest(TestStation &station, const QString &plate, const QByteArray &printData,
                  const QByteArray &curveData) {
    // Appends one Messungen row the way the capture would. The fixed order number, date and time
    // are what the header tests expect, and Bearbeitet "n" makes the row an unprocessed test.
    KovaTable table(station.assi().database(), MessungenTable());
    table.open();
    table.append();
    table.setField(QStringLiteral("Kennzeichen"), plate);
    table.setField(QStringLiteral("Datum"), QDate(2026, 3, 10));
    table.setField(QStringLiteral("Uhrzeit"), QTime(9, 30, 15));
    table.setField(QStringLiteral("AuftragsNr"), QStringLiteral("4711"));
    table.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
    table.setField(QStringLiteral("Druckdaten"), printData);
    table.setField(QStringLiteral("Grafikdaten"), curveData);
    table.post();
    // Reads the Id of the row just posted. ViewStation keeps it so that kovactl can be asked for a
    // report of the same test.
    return table.fieldInt(QStringLiteral("Id"));
}

// A started station whose newest unprocessed test, the current one, has these texts.
struct ViewStation {
    // The running station, owned by this helper. Its folder holds the database and every PDF or
    // text file the tests write.
    TestStation station;
    int32_t id = 0;
    explicit ViewStation(const QByteArray &printData = RealisticPrintData(),
                         const QByteArray &curveData = RealisticCurveData(),
                         const QString &plate = QStringLiteral("RO-MS 412")) {
        // The order matters: the station is started first, the test row is stored next, and only
        // then does ShowUnprocessed load it as the current test. Loading before storing would show
        // no test.
        station.start();
        id = StoreTest(station, plate, printData, curveData);
        assi().ShowUnprocessed();
    }
    // Each accessor returns a reference into the station, so views and state fetched through it
    // stay tied to this ViewStation's lifetime.
    TfoAssi &assi() const { return station.assi(); }
    AppState &state() const { return assi().state(); }
    CurveView &curves() const { return *assi().curveView(); }
    void showTab(TfoAssi::Tab tab) const { assi().tabs()->setCurrentIndex(tab); }
    // Print jobs go into this PDF file.
    QString printToPdf(const QString &name) const {
        const QString path = station.path(name);
        QPrinter &printer = assi().printer().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return path;
    }
    std::string errors() const { return station.errorText(); }
};

// Compares the whole QRgb, alpha included, of every pixel. It tells whether a curve colour was
// drawn at all, or roughly how much of it.
int CountColour(const QImage &image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// Converts a palette colour to the QRgb form that QImage::pixel returns, so CountColour can
// compare them directly.
QRgb Rgb(TColor colour) {
    return ToRgb(colour);
}

// A PDF's page as an image, rasterised by poppler.
QImage Raster(const QString &pdf) {
    // pdftoppm with -singlefile renders only the first page, at 100 dpi, into prefix plus ".png".
    // Rasterising both PDFs at the same resolution lets the tests compare two reports pixel for
    // pixel. If the tool fails, the QImage built from the missing file is null.
    const QString prefix = pdf + QStringLiteral(".raster");
    const int code = QProcess::execute(QStringLiteral("pdftoppm"),
                                       {"-r", "100", "-png", "-singlefile", pdf, prefix});
    EXPECT_EQ(code, 0) << pdf.toStdString();
    return QImage(prefix + QStringLiteral(".png"));
}

// The text of a PDF as poppler extracts it, in reading order.
QString PdfText(const QString &pdf) {
    // pdftotext with -layout keeps the columns in place and writes to standard output ("-"). The
    // process is given up to 30 seconds before its exit code is checked.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    process.waitForFinished(30000);
    EXPECT_EQ(process.exitCode(), 0) << pdf.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A printer of the test's own, set up as the station's: A4, high resolution, into a PDF.
class PdfPrinter : public ReportPrinter {
public:
    // Mirrors the station's printer setup: A4, high resolution, PDF output. Reports printed
    // through it can therefore be compared with what the print menu produces.
    explicit PdfPrinter(const QString &path) : m_printer(QPrinter::HighResolution) {
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(path);
    }
    // Each job sets the document name to the given title and returns the same QPrinter as the
    // paint device, so the report draws straight into the PDF.
    QPaintDevice &StartJob(const QString &title) override {
        m_printer.setDocName(title);
        return m_printer;
    }

private:
    QPrinter m_printer;
};

} // namespace

// At the layout size, five scroll steps shift the preview by 100 rows, so one step is 20 rows
// there.
TEST(NumericView, ScrollingByFiveStepsDrawsTheReport100PixelsHigher) {
    ViewStation s;
    s.showTab(TfoAssi::TabNumeric);
    NumericView &view = *s.assi().numericView();
    // These rectangles are the designed layout of the preview box and its scroll bar at the
    // window's original size.
    EXPECT_EQ(view.pbVorschau()->geometry(), QRect(8, 48, 737, 385));
    EXPECT_EQ(view.sbVorschau()->geometry(), QRect(752, 8, 16, 425));
    // The first paint after the tab was shown draws the curves smoothed, later ones as recorded:
    // the two pictures compared are both drawn after the first.
    view.pbVorschau()->grab();
    view.pbVorschau()->grab();
    const QImage top = view.previewPicture().copy();
    // Five steps need a scroll range of at least five; a shorter page would make the comparison
    // meaningless.
    ASSERT_GE(view.sbVorschau()->maximum(), 5);
    view.sbVorschau()->setValue(5);
    view.pbVorschau()->grab();
    const QImage scrolled = view.previewPicture().copy();
    const int w = top.width(), h = top.height();
    ASSERT_EQ(scrolled.size(), top.size());
    EXPECT_NE(scrolled, top);
    // The scrolled picture's top h-100 rows must equal the unscrolled picture from row 100
    // downwards, which shows the page moved up and was not redrawn differently.
    EXPECT_EQ(scrolled.copy(0, 0, w, h - 100), top.copy(0, 100, w, h - 100));
    // What the box shows is the picture drawn.
    EXPECT_EQ(view.pbVorschau()->grab().toImage().convertToFormat(QImage::Format_RGB32),
              scrolled.convertToFormat(QImage::Format_RGB32));
}

// TestSelected starts true after loading and is cleared by the first paint of the preview. A curve
// print sets it again, which is why the printed page matches the smoothed reference.
TEST(NumericView, PaintingClearsTestSelectedAndACurvePrintIsStillSmoothed) {
    ViewStation s;
    s.showTab(TfoAssi::TabNumeric);
    EXPECT_TRUE(s.state().TestSelected);
    s.assi().numericView()->pbVorschau()->grab();
    EXPECT_FALSE(s.state().TestSelected);

    const QString printed = s.printToPdf(QStringLiteral("printed.pdf"));
    // Item 1 of the curve print menu prints the report into the PDF chosen just above.
    s.assi().printMenu()->CurveItem(1)->trigger();
    ASSERT_TRUE(QFileInfo::exists(printed)) << s.errors();
    EXPECT_TRUE(s.state().TestSelected);

    // The same report printed with the curves smoothed and as recorded.
    const EvaluatedTest evaluated = s.assi().evaluated();
    // Prints the same evaluated test directly through a PdfPrinter. TestSelected is set before
    // printing so one reference has the curves smoothed and the other as recorded.
    auto reference = [&](bool smoothed, const char *name) {
        const QString path = s.station.path(QLatin1String(name));
        PdfPrinter printer(path);
        s.state().TestSelected = smoothed;
        PrintReportTitled(s.state(), evaluated, ReportKind::Curves, CurveSelection::BothAxles,
                          QStringLiteral("RO-MS 412"), printer);
        return Raster(path);
    };
    const QImage page = Raster(printed);
    const QImage smoothedPage = reference(true, "smoothed.pdf");
    const QImage rawPage = reference(false, "raw.pdf");
    ASSERT_FALSE(page.isNull());
    // The two references must differ; otherwise matching the smoothed one would prove nothing.
    EXPECT_NE(smoothedPage, rawPage);
    EXPECT_EQ(page, smoothedPage);
}

TEST(NumericView, AMissingPictureIsShownOnceAndTheOtherViewsStillDraw) {
    ViewStation s;
    QTemporaryDir empty; // a program folder without the report pictures
    // An empty temporary folder stands in as the program folder, so the report pictures cannot be
    // found.
    s.state().ProgramFolder = empty.path() + QLatin1Char('/');
    NumericView &view = *s.assi().numericView();
    s.showTab(TfoAssi::TabNumeric);
    // The preview is painted three times with events handled in between, yet the error is expected
    // only once, so the message must not repeat on each paint.
    for (int i = 0; i < 3; ++i) {
        view.pbVorschau()->grab();
        QCoreApplication::processEvents();
    }
    s.showTab(TfoAssi::TabCurves);
    s.showTab(TfoAssi::TabBars);
    s.assi().barView()->pbbGrafik()->grab();
    QCoreApplication::processEvents();
    const QStringList errors = s.station.takeErrors();
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("kovalogo.bmp"))) << errors[0].toStdString();
    // The curves and bars are drawn all the same.
    EXPECT_GT(CountColour(s.curves().chartPicture(), Rgb(Colours::Red)), 100);
    // The bar figures are still computed from the print data even though the numeric picture
    // failed.
    EXPECT_EQ(s.assi().barView()->figureField(0, SlotLeft)->text(), QStringLiteral("3320"));
}

// Each of the four curve buttons is pressed in turn. For each one the test checks that it alone is
// down, which legend rows show, the rear legend texts, the selection, and whether a yellow pedal
// curve is drawn.
TEST(CurveView, EachViewShowsItsLegend) {
    ViewStation s;
    s.showTab(TfoAssi::TabCurves);
    CurveView &view = s.curves();
    EXPECT_EQ(view.pbLGrafik()->geometry(), QRect(0, 64, 657, 305));
    // Both axles is the view selected after loading.
    EXPECT_TRUE(view.spbuVAHA()->isChecked());
    using L = CurveView::Legend;
    struct Case {
        QToolButton *button;
        bool front, rear, pedal;
        const char *rearLeft, *rearRight;
        CurveSelection selection;
    };
    // The order matters: the parking view renames the rear legend rows, and the front view that
    // follows must bring back the service brake texts.
    const Case cases[] = {
        {view.spbuFeststell(), false, true, false, "Feststellbremse Links",
         "Feststellbremse Rechts", CurveSelection::Parking},
        {view.spbuVA(), true, false, true, "Bremse HA Links", "Bremse HA Rechts",
         CurveSelection::Front},
        {view.spbuHA(), false, true, true, "Bremse HA Links", "Bremse HA Rechts",
         CurveSelection::Rear},
        {view.spbuVAHA(), true, true, false, "Bremse HA Links", "Bremse HA Rechts",
         CurveSelection::BothAxles},
    };
    for (const Case &c : cases) {
        QTest::mouseClick(c.button, Qt::LeftButton);
        const std::string name = c.button->objectName().toStdString();
        EXPECT_TRUE(c.button->isChecked()) << name;
        for (QToolButton *other :
             {view.spbuVAHA(), view.spbuFeststell(), view.spbuVA(), view.spbuHA()}) {
            if (other != c.button) {
                EXPECT_FALSE(other->isChecked()) << name;
            }
        }
        // Front rows show for the front and both-axle views, rear rows for the parking, rear and
        // both-axle views, and the pedal row for the front and rear views only.
        const std::pair<L, bool> shown[] = {{L::LegendFrontLeft, c.front},
                                            {L::LegendFrontRight, c.front},
                                            {L::LegendRearLeft, c.rear},
                                            {L::LegendRearRight, c.rear},
                                            {L::LegendPedal, c.pedal}};
        // Visibility is checked against the view rather than the screen, so the result does not
        // depend on whether the window is shown.
        for (const auto &[entry, visible] : shown) {
            EXPECT_EQ(view.legendSquare(entry)->isVisibleTo(&view), visible)
                << name << " square " << int(entry);
            EXPECT_EQ(view.legendText(entry)->isVisibleTo(&view), visible)
                << name << " text " << int(entry);
        }
        EXPECT_EQ(view.legendText(L::LegendRearLeft)->text(), QString::fromUtf8(c.rearLeft));
        EXPECT_EQ(view.legendText(L::LegendRearRight)->text(), QString::fromUtf8(c.rearRight));
        EXPECT_EQ(view.shownSelection(), c.selection) << name;
        // A pedal curve is drawn in yellow exactly when its legend is shown.
        EXPECT_EQ(CountColour(view.chartPicture(), Rgb(Colours::Yellow)) > 0, c.pedal) << name;
    }
    // Pressed again, the button goes up; all four may be up.
    QTest::mouseClick(view.spbuVAHA(), Qt::LeftButton);
    // Clicking the checked button again leaves no button down. The check on spbuHA confirms the
    // click did not move the selection to another button.
    EXPECT_FALSE(view.spbuVAHA()->isChecked());
    EXPECT_FALSE(view.spbuHA()->isChecked());
}

TEST(CurveView, TheRearViewAfterTheFrontViewHidesThePedalWithoutARearPedalValue) {
    // Only the section headed $01 loses its pedal values; the rest of the print data stays as
    // captured.
    ViewStation s(WithoutPedal(RealisticPrintData(), "$01"));
    s.showTab(TfoAssi::TabCurves);
    CurveView &view = s.curves();
    using L = CurveView::Legend;
    // The front view still finds a pedal curve, so its square and yellow pixels appear.
    view.spbuVA()->click();
    EXPECT_TRUE(view.legendSquare(L::LegendPedal)->isVisibleTo(&view));
    EXPECT_GT(CountColour(view.chartPicture(), Rgb(Colours::Yellow)), 0);
    // Switching to the rear view straight after the front view must drop the pedal curve and its
    // legend rather than keep them from the front view.
    view.spbuHA()->click();
    EXPECT_FALSE(view.legendSquare(L::LegendPedal)->isVisibleTo(&view));
    EXPECT_FALSE(view.legendText(L::LegendPedal)->isVisibleTo(&view));
    EXPECT_EQ(CountColour(view.chartPicture(), Rgb(Colours::Yellow)), 0);
    // The rear curves are drawn.
    EXPECT_GT(CountColour(view.chartPicture(), Rgb(Colours::Fuchsia)), 0);
    EXPECT_GT(CountColour(view.chartPicture(), Rgb(Colours::Blue)), 0);
}

TEST(CurveView, TheFrontViewStopsAtAFrontRightChannelWithoutSamples) {
    // The curve data lacks the $08 block while the print data is complete.
    ViewStation s(RealisticPrintData(), WithoutChannel(RealisticCurveData(), "$08"));
    s.showTab(TfoAssi::TabCurves);
    CurveView &view = s.curves();
    view.spbuVA()->click();
    const QImage &chart = view.chartPicture();
    // The left wheel's red curve is drawn, but neither the green right curve nor the yellow pedal
    // curve is, and the pedal legend stays hidden.
    EXPECT_GT(CountColour(chart, Rgb(Colours::Red)), 100);
    EXPECT_EQ(CountColour(chart, Rgb(Colours::Green)), 0);
    EXPECT_EQ(CountColour(chart, Rgb(Colours::Yellow)), 0);
    EXPECT_FALSE(view.legendSquare(CurveView::LegendPedal)->isVisibleTo(&view));
    // With the channel there, the same view draws both wheels and the pedal.
    ViewStation whole;
    whole.showTab(TfoAssi::TabCurves);
    whole.curves().spbuVA()->click();
    EXPECT_GT(CountColour(whole.curves().chartPicture(), Rgb(Colours::Green)), 100);
    EXPECT_GT(CountColour(whole.curves().chartPicture(), Rgb(Colours::Yellow)), 0);
}

TEST(CurveView, ATestWithoutCurveDataDrawsTheAxesOnly) {
    // An empty curve text is stored, so every view has no samples to draw.
    ViewStation s(RealisticPrintData(), QByteArray());
    s.showTab(TfoAssi::TabCurves);
    CurveView &view = s.curves();
    for (QToolButton *button :
         {view.spbuVAHA(), view.spbuFeststell(), view.spbuVA(), view.spbuHA()}) {
        button->click();
        const QImage &chart = view.chartPicture();
        const std::string name = button->objectName().toStdString();
        // More than 500 black pixels show that the axes, grid and labels are still drawn.
        EXPECT_GT(CountColour(chart, qRgb(0, 0, 0)), 500) << name; // axes, grid and labels
        for (TColor colour :
             {Colours::Red, Colours::Green, Colours::Fuchsia, Colours::Blue, Colours::Yellow})
            EXPECT_EQ(CountColour(chart, Rgb(colour)), 0) << name << " colour " << colour;
    }
}

// The header labels of the curve and bar tabs are filled from the row StoreTest wrote. The date
// and time come out as "dd.MM.yy / hh:mm:ss" from 10 March 2026 at 09:30:15.
TEST(CurveView, TheHeaderShowsTheLoadedTest) {
    ViewStation s;
    CurveView &view = s.curves();
    auto text = [&](const char *name) { return view.findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(text("laKennzeichen"), QStringLiteral("RO-MS 412"));
    EXPECT_EQ(text("laAuftrag"), QStringLiteral("4711"));
    EXPECT_EQ(text("laTestDatum"), QStringLiteral("10.03.26 / 09:30:15"));
    BarView &bars = *s.assi().barView();
    EXPECT_EQ(bars.findChild<QLabel *>("labKennzeichen")->text(), QStringLiteral("RO-MS 412"));
    EXPECT_EQ(bars.findChild<QLabel *>("laBAuftrag")->text(), QStringLiteral("4711"));
}

TEST(BarView, WithAutoPrintedTheBarsAreDrawnWithoutTheNumericPreview) {
    // Each flag value gets a new station, so the render count of one run cannot affect the other.
    for (bool autoPrinted : {true, false}) {
        ViewStation s;
        s.state().AutoPrinted = autoPrinted;
        NumericView &numeric = *s.assi().numericView();
        BarView &bars = *s.assi().barView();
        // previewRenders counts how often the numeric preview was rendered. The difference shows
        // whether opening the bar tab rendered it: never with AutoPrinted set, once without.
        const int renders = numeric.previewRenders();
        s.showTab(TfoAssi::TabBars);
        bars.pbbGrafik()->grab();
        EXPECT_EQ(numeric.previewRenders() - renders, autoPrinted ? 0 : 1);

        // ShowScreenBars computes the expected top, height, colour and figure of every bar from
        // the same state. Each shape and figure field on screen must match it.
        const ScreenBars expected = ShowScreenBars(s.state(), s.assi().evaluated(), bars.shapes());
        for (int g = 0; g < BarGroupCount; ++g)
            for (ScreenBarSlot slot : {SlotLeft, SlotDiff, SlotRight}) {
                const ScreenBar &bar = expected[size_t(g)][slot];
                EXPECT_EQ(bars.barShape(g, slot)->geometry().top(), bar.top);
                EXPECT_EQ(bars.barShape(g, slot)->height(), bar.height);
                EXPECT_EQ(bars.barShape(g, slot)->brush(), bar.colour);
                EXPECT_EQ(bars.figureField(g, slot)->text(), bar.figure);
            }
        // The front axle of the realistic test at its last line: 3320 N left, 3180 N right.
        EXPECT_EQ(bars.figureField(0, SlotLeft)->text(), QStringLiteral("3320"));
        EXPECT_EQ(bars.figureField(0, SlotRight)->text(), QStringLiteral("3180"));
        EXPECT_GT(bars.barShape(0, SlotLeft)->height(), 100);
        // The white background shapes of the layout, and the seven-segment figures.
        for (const char *name : {"shbVAlinksMax", "shbHArechtsMax", "shbFBlinksMax"}) {
            // At the layout size, each left, right and hand-brake background shape is 57 wide,
            // starts at 224 and is 201 high. The scaling test multiplies these values.
            const QRect shape = bars.findChild<ShapeBox *>(name)->geometry();
            EXPECT_EQ(shape.width(), 57) << name;
            EXPECT_EQ(shape.top(), 224) << name;
            EXPECT_EQ(shape.height(), 201) << name;
        }
        for (const char *name : {"shbVADiffMax", "shbHADiffMax", "shbFBDiffMax"})
            EXPECT_EQ(bars.findChild<ShapeBox *>(name)->width(), 20) << name;
        QLineEdit *figure = bars.findChild<QLineEdit *>("edVAlinks");
        EXPECT_TRUE(QFontInfo(figure->font()).family().startsWith(QStringLiteral("DSEG7")))
            << QFontInfo(figure->font()).family().toStdString();
        // Figures use a DSEG7 seven-segment font of 24 pixels at the layout size.
        EXPECT_EQ(figure->font().pixelSize(), 24);
        // The bars stand on their white background shapes.
        EXPECT_EQ(bars.barShape(0, SlotLeft)->geometry().bottom(),
                  bars.findChild<ShapeBox *>("shbVAlinksMax")->geometry().bottom());
    }
}

// The bar tab's first page holds a 10 by 50 grid and a button still captioned "Button1". Pressing
// the button writes check.txt into the station folder.
TEST(BarView, Button1WritesThePrintDataToCheckTxt) {
    ViewStation s;
    BarView &bars = *s.assi().barView();
    EXPECT_EQ(bars.pages()->currentIndex(), 0);
    EXPECT_EQ(bars.StringGrid1()->columnCount(), 10);
    EXPECT_EQ(bars.StringGrid1()->rowCount(), 50);
    EXPECT_EQ(bars.Button1()->text(), QStringLiteral("Button1"));
    bars.Button1()->click();
    const QString check = s.station.path(QStringLiteral("check.txt"));
    ASSERT_TRUE(QFileInfo::exists(check)) << s.errors();
    // One line per line of the print data, each ended by CR LF, as stored.
    QByteArray expected;
    // Each piece of the split loses its '\r' and gets CR LF. Example: "a\r\nb\r\n" splits into
    // "a\r", "b\r" and "", which gives "a\r\nb\r\n\r\n" before the chop below.
    for (QByteArray line : RealisticPrintData().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        expected += line + "\r\n";
    }
    if (expected.endsWith("\r\n\r\n"))
        expected.chop(2); // the text's final line break adds no line
    EXPECT_EQ(ReadFileBytes(check), expected);
}

TEST(BarView, AGridClickRefillsTheHeaderLinesFromTheVehicle) {
    ViewStation s;
    // The test leaves HU empty: the header line takes the vehicle's.
    RawSqlite raw(s.assi().database().filePath());
    raw.run("UPDATE Kfz SET TueV = '0928' WHERE Kennzeichen = 'RO-MS 412'");
    EXPECT_FALSE(s.state().decoded.HeaderInspection.endsWith(QStringLiteral("0928")));
    QTableWidget &grid = *s.assi().barView()->StringGrid1();
    // The click is emitted as the signal, without a mouse event. It should reload the header lines
    // so the inspection line ends with the vehicle's value.
    emit grid.cellClicked(2, 3);
    EXPECT_TRUE(s.state().decoded.HeaderInspection.endsWith(QStringLiteral("0928")))
        << s.state().decoded.HeaderInspection.toStdString();
}

TEST(PrintMenu, JobTitlesFollowTheRegistration) {
    struct Case {
        const char *plate;
        // Item 0 is the numeric print, 1 to 4 are the curve prints, and 5 is the bar print.
        int item; // 0 numeric, 1..4 curves, 5 bars
        const char *title;
    };
    // With a plate the title is the plate. Without one it is "KOVA Test", except curve item 2,
    // which the table expects to leave the title empty.
    const Case cases[] = {
        {"RO-MS 412", 0, "RO-MS 412"}, {"", 0, "KOVA Test"},
        {"", 1, "KOVA Test"},          {"", 2, ""},
        {"", 3, "KOVA Test"},          {"", 5, "KOVA Test"},
        {"RO-MS 412", 2, "RO-MS 412"},
    };
    for (const Case &c : cases) {
        // A new station per case means the printer's document name cannot carry over from an
        // earlier job.
        ViewStation s(RealisticPrintData(), RealisticCurveData(), QString::fromLatin1(c.plate));
        const QString pdf = s.printToPdf(QStringLiteral("job.pdf"));
        PrintMenu &menu = *s.assi().printMenu();
        QAction *item = c.item == 0   ? menu.Numerisch()
                        : c.item == 5 ? menu.Balken()
                                      : menu.CurveItem(c.item);
        item->trigger();
        EXPECT_TRUE(QFileInfo::exists(pdf)) << c.item << s.errors();
        EXPECT_EQ(s.assi().printer().printer().docName(), QString::fromLatin1(c.title))
            << c.plate << " item " << c.item;
    }
}

// After printing curve item 3, the curve tab is drawn again with both axles selected, even though
// the rear view was chosen before.
TEST(PrintMenu, ACurvePrintDrawsTheCurveTabAgain) {
    ViewStation s;
    s.showTab(TfoAssi::TabCurves);
    s.curves().spbuHA()->click();
    s.printToPdf(QStringLiteral("curves.pdf"));
    s.assi().printMenu()->CurveItem(3)->trigger();
    EXPECT_TRUE(s.curves().spbuVAHA()->isChecked());
    EXPECT_FALSE(s.curves().spbuHA()->isChecked());
    EXPECT_EQ(s.curves().shownSelection(), CurveSelection::BothAxles);
}

TEST(PrintMenu, AFailingReportShowsItsErrorAndBeginsNoJob) {
    ViewStation s;
    s.showTab(TfoAssi::TabCurves);
    // The rear view is chosen first, so if it stays selected the handler did not redraw the curve
    // tab.
    s.curves().spbuHA()->click();
    const QString pdf = s.printToPdf(QStringLiteral("failed.pdf"));
    // A program folder without the report pictures.
    QTemporaryDir empty;
    s.state().ProgramFolder = empty.path() + QLatin1Char('/');
    // Unlike the previous test, the report fails on the missing picture before any job starts.
    s.assi().printMenu()->CurveItem(1)->trigger();
    const QStringList errors = s.station.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("kovalogo.bmp"))) << errors[0].toStdString();
    // Nothing reached the printer, and the handler stopped before drawing the curve tab again.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(s.curves().spbuHA()->isChecked());
}

TEST(PrintMenu, SaveAsPdfWritesWhatKovactlReportWrites) {
    struct Case {
        TfoAssi::Tab tab;
        const char *button; // of the curve tab, pressed before saving
        QStringList kovactl;
    };
    // Each tab's "save as PDF" must produce the report that kovactl writes with the listed
    // options. On the curve tab the front view is pressed first, and the test matches it to
    // "--curves 3".
    const Case cases[] = {
        {TfoAssi::TabNumeric, nullptr, {"--kind", "numeric"}},
        {TfoAssi::TabCurves, "spbuVA", {"--kind", "curves", "--curves", "3"}},
        {TfoAssi::TabBars, nullptr, {"--kind", "bars"}},
    };
    for (const Case &c : cases) {
        ViewStation s;
        s.showTab(c.tab);
        if (c.button)
            s.curves().findChild<QToolButton *>(c.button)->click();
        QString suggested;
        const QString saved = s.station.path(QStringLiteral("saved"));
        // The file chooser is replaced. It records the suggested path and answers with a name that
        // has no suffix.
        s.assi().printMenu()->SetPdfFileChooser([&](const QString &path) {
            suggested = path;
            return saved;
        });
        s.assi().printMenu()->AlsPdfSpeichern()->trigger();
        // The suggested path is the plate plus ".pdf" in the station folder.
        EXPECT_EQ(suggested, s.station.path(QStringLiteral("RO-MS 412.pdf")));
        // The suffix is added when the name has none.
        const QString pdf = saved + QStringLiteral(".pdf");
        ASSERT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));

        const QString reference = s.station.path(QStringLiteral("kovactl.pdf"));
        QProcess kovactl;
        // kovactl runs in the same station folder on the same test Id and writes its own PDF to
        // compare against.
        kovactl.start(
            BinDir() + QStringLiteral("/kovactl"),
            QStringList{"--workdir", s.station.dir.path(), "report", QString::number(s.id)} +
                c.kovactl + QStringList{"--pdf", reference});
        ASSERT_TRUE(kovactl.waitForFinished(60000));
        ASSERT_EQ(kovactl.exitCode(), 0) << kovactl.readAllStandardError().toStdString();
        const QString text = PdfText(pdf);
        // More than 200 characters of text rules out two empty extractions comparing equal.
        EXPECT_GT(text.size(), 200);
        EXPECT_EQ(text, PdfText(reference)) << c.kovactl.join(' ').toStdString();
        // The rasterised first pages must match pixel for pixel, not just the text.
        EXPECT_EQ(Raster(pdf), Raster(reference)) << c.kovactl.join(' ').toStdString();
    }
}

TEST(PrintMenu, SaveAsPdfCancelledWritesNothing) {
    ViewStation s;
    // An empty answer from the chooser counts as cancelled, and no PDF of any name may appear in
    // the station folder.
    s.assi().printMenu()->SetPdfFileChooser([](const QString &) { return QString(); });
    s.assi().printMenu()->AlsPdfSpeichern()->trigger();
    EXPECT_TRUE(QDir(s.station.dir.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

TEST(ResultViewCaptions, EnglishAndFrench) {
    struct Expected {
        const char *name;
        const char *english;
        const char *french;
    };
    // Labels and menu items by their caption, speed buttons by their hint.
    const Expected captions[] = {
        {"Numerisch1", "Numerical", "Numérique"},
        {"Kurven1", "Curves", "Courbes"},
        {"Balken1", "Columns", "Colonnes"},
        {"Abbrechen1", "Break", "Interrompre"},
        {"VAHA1", "Front + Rear", "AV + ARR"},
        {"Feststellbremse1", "Hand Brake", "Freins à main"},
        {"VABetriebsbremse1", "Front Brake", "Freins AV"},
        {"HABetriebsbremse1", "Rear Brake", "Freins ARR"},
        {"AlsPdfSpeichern1", "Save as PDF…", "Enregistrer en PDF…"},
        {"Label1", "Comm. No", "Ordre"},
        {"Label19", "Customer", "Client"},
        {"Label3", "Reg. No.", "Nº Plaque imatr."},
        {"Label4", "Test Date", "Test Date"},
        {"laVaLinks", "Brake Front Left", "Freins AV G"},
        {"laHALinks", "Brake Rear Left", "Freins ARR G"},
        {"laVARechts", "Brake Front Right", "Freins AV D"},
        {"laHArechts", "Brake Rear Right", "Freins ARR D"},
        {"laPedal", "Pedal Force", "Pedal-Press"},
        {"Label9", "Comm.", "Ordre"},
        {"Label12", "Customer", "Client"},
        {"Label13", "Reg. No.", "Nº Plaque imatr."},
        {"Label14", "Test Date", "Test Date"},
        {"Label23", "Front Axle", "Essieu avant"},
        {"Label26", "Left", "Gauche"},
        {"Label27", "Diff.", "Diff"},
        {"Label28", "Right", "Droite"},
        {"Label24", "Rear Axle", "Essieu arrière"},
        {"Label29", "Left", "Gauche"},
        {"Label30", "Diff.", "Diff"},
        {"Label31", "Right", "Droite"},
        {"Label25", "Hand Brake", "Freins à main"},
        {"Label32", "Left", "Gauche"},
        {"Label33", "Diff.", "Diff"},
        {"Label34", "Right", "Droite"},
        {"spbuVAHA", "Service Brake FA+RA", "Freins AV+ARR"},
        {"spbuFeststell", "Hand Brake", "Freins à main"},
        {"spbuVA", "Service Brake FA", "Freins AV"},
        {"spbuHA", "Service Brake RA", "Freins ARR"},
    };
    ViewStation s;
    TfoAssi &assi = s.assi();
    // Looks for a label (its text), then a tool button (its tooltip), in the curve view and then
    // the bar view, and finally an action in the print menu. The first match wins. An unknown name
    // returns a marker string, so the failure names the missing control.
    auto caption = [&](const char *name) -> QString {
        QWidget *views[] = {assi.curveView(), assi.barView()};
        for (QWidget *view : views) {
            if (auto *label = view->findChild<QLabel *>(QLatin1String(name)))
                return label->text();
            if (auto *button = view->findChild<QToolButton *>(QLatin1String(name)))
                return button->toolTip();
        }
        if (auto *action = assi.printMenu()->findChild<QAction *>(QLatin1String(name)))
            return action->text();
        return QStringLiteral("<no control %1>").arg(QLatin1String(name));
    };
    // Language 2 is checked against the English column and language 3 against the French column.
    // ApplyCaptions runs after each change.
    for (int language : {2, 3}) {
        assi.state().LanguageIndex = language;
        assi.ApplyCaptions();
        for (const Expected &e : captions)
            EXPECT_EQ(caption(e.name), QString::fromUtf8(language == 2 ? e.english : e.french))
                << e.name << " in language " << language;
    }
    // The rear legend texts a parking view set are the rear rows again after the captions.
    assi.curveView()->spbuFeststell()->click();
    assi.ApplyCaptions();
    EXPECT_EQ(caption("laHALinks"), QStringLiteral("Freins ARR G"));
}

namespace {

// The three result views of a station at the window's size, grabbed as the screen shows them:
// the numeric preview after its first paint (which draws the curves smoothed), the curves and the
// bars as their tabs draw them.
struct ViewPictures {
    QImage numeric, curves, bars;
};

// Converting to RGB32 gives the grabs the same format as the fixture PNGs, so QImage equality
// compares pixels, not formats.
QImage Grab(QWidget *widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each tab is shown before it is grabbed, and the preview and bar boxes are painted once first so
// their pictures exist when the whole view is grabbed.
ViewPictures GrabViews(const ViewStation &s) {
    ViewPictures pictures;
    s.showTab(TfoAssi::TabNumeric);
    s.assi().numericView()->pbVorschau()->grab();
    pictures.numeric = Grab(s.assi().numericView());
    s.showTab(TfoAssi::TabCurves);
    pictures.curves = Grab(s.assi().curveView());
    s.showTab(TfoAssi::TabBars);
    s.assi().barView()->pbbGrafik()->grab();
    pictures.bars = Grab(s.assi().barView());
    return pictures;
}

// Loads a reference picture from tests/fixtures/views in RGB32, matching what Grab returns.
QImage ViewFixture(const char *name) {
    return QImage(SourceDir() + QStringLiteral("/tests/fixtures/views/") + QLatin1String(name))
        .convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding the pixels of the picture that are not white.
QRect InkBounds(const QImage &picture) {
    // Starts as a null rectangle, and uniting with a null rectangle yields the other, so a picture
    // that is all white returns a null rectangle. The alpha byte is masked off before comparing
    // with white.
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) != 0xffffff)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The window of the station given this size with its frame, and the views laid out for it.
void ResizeWindow(const ViewStation &s, QSize size) {
    TfoAssi &assi = s.assi();
    // Subtracting the frame's extra size makes the whole framed window, not just its client area,
    // take the given size. Handling events lets the views lay themselves out before the test reads
    // them.
    assi.resize(size - (assi.frameGeometry().size() - assi.size()));
    QCoreApplication::processEvents();
}

void ActivateWindow(TfoAssi &assi) {
    // Key clicks reach the window's shortcuts only while it is active, so the zoom keys need this
    // first.
    assi.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&assi));
}

void Wheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers) {
    // The wheel turns at half the width and a quarter of the height. A delta of 120 is one notch,
    // and the pixel delta is left empty so only the angle counts.
    const QPointF at(widget->width() / 2.0, widget->height() / 4.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// The pictures were grabbed from the views as they were before they grew with the window.
TEST(ResultViewSizes, AtTheLayoutSizeEachViewIsDrawnAsBefore) {
    // Every assertion depends on the window starting at the layout size, where preview zoom and
    // bar scale are both 1.
    ViewStation s;
    ASSERT_EQ(s.assi().frameGeometry().size(), TfoAssi::LayoutSize);
    const ViewPictures pictures = GrabViews(s);
    // At zoom 1 and scale 1, each grabbed view must equal its stored picture exactly.
    EXPECT_EQ(s.assi().numericView()->previewZoom(), 1.0);
    EXPECT_EQ(s.assi().barView()->pageScale(), 1.0);
    const std::pair<const QImage &, const char *> views[] = {{pictures.numeric, "numeric.png"},
                                                             {pictures.curves, "curves.png"},
                                                             {pictures.bars, "bars.png"}};
    for (const auto &[picture, name] : views) {
        const QImage before = ViewFixture(name);
        ASSERT_FALSE(before.isNull()) << name;
        EXPECT_EQ(picture.size(), before.size()) << name;
        EXPECT_TRUE(picture == before) << name;
    }
}

TEST(ResultViewSizes, ALargerWindowGrowsThePreviewAndTheChartInProportion) {
    ViewStation s;
    s.showTab(TfoAssi::TabNumeric);
    NumericView &numeric = *s.assi().numericView();
    numeric.pbVorschau()->grab();
    const QRect pageInk = InkBounds(numeric.previewPicture());
    s.showTab(TfoAssi::TabCurves);
    const QRect curveInk = InkBounds(s.curves().chartPicture());
    const int redBefore = CountColour(s.curves().chartPicture(), Rgb(Colours::Red));

    // The window grows by 581 by 315, and the preview box, the chart and the tab height grow by
    // exactly these amounts.
    const QSize growth(581, 315);
    ResizeWindow(s, TfoAssi::LayoutSize + growth);
    s.showTab(TfoAssi::TabNumeric);
    EXPECT_EQ(numeric.pbVorschau()->geometry(), QRect(8, 48, 737 + 581, 385 + 315));
    // The scroll bar at the box's right, as high as the tab.
    EXPECT_EQ(numeric.sbVorschau()->geometry(), QRect(752 + 581, 8, 16, 425 + 315));
    // The zoom follows the box's width: 1318 / 737 ≈ 1.788.
    const double zoom = (737 + 581) / 737.0;
    EXPECT_DOUBLE_EQ(numeric.previewZoom(), zoom);
    numeric.pbVorschau()->grab();
    EXPECT_EQ(numeric.previewPicture().size(), numeric.pbVorschau()->size());
    // The page drawn at the zoom: what was drawn lies as far from the box's corner, times the
    // zoom, and the scroll bar reaches its foot.
    const QRect grownInk = InkBounds(numeric.previewPicture());
    // The ink of the redrawn page sits at the old offsets times the zoom. The right edge adds one
    // because QRect's right is inclusive.
    EXPECT_NEAR(grownInk.left(), pageInk.left() * zoom, 2);
    EXPECT_NEAR(grownInk.top(), pageInk.top() * zoom, 2);
    EXPECT_NEAR(grownInk.right(), (pageInk.right() + 1) * zoom, 3);
    const int pageHeight =
        ReportPage::PreviewPageSize(PrintablePage(s.assi().printer().printer())).height();
    // The maximum scroll value times the step plus the box's 700 rows of height is how far down
    // the page the box can reach. It must cover the zoomed page and exceed it by less than one
    // step.
    const int reach = numeric.sbVorschau()->maximum() * NumericView::ScrollStep + 700;
    EXPECT_GE(reach, pageHeight * zoom);
    EXPECT_LT(reach, pageHeight * zoom + NumericView::ScrollStep + 1);

    s.showTab(TfoAssi::TabCurves);
    CurveView &curves = s.curves();
    EXPECT_EQ(curves.pbLGrafik()->geometry(), QRect(0, 64, 657 + 581, 305 + 315));
    EXPECT_EQ(curves.chartPicture().size(), curves.pbLGrafik()->size());
    // The chart frame keeps 18 pixels to the right edge and 3 to the foot of the grown box.
    EXPECT_EQ(curves.chartFrame().FrameRight, 657 + 581 - 18);
    EXPECT_EQ(curves.chartFrame().FrameBottom, 305 + 315 - 3);
    // The buttons keep their distance from the right edge, the legend from the foot, the header
    // its place.
    EXPECT_EQ(curves.spbuHA()->geometry(), QRect(672 + 581, 64 + 3 * 60, 104, 52));
    EXPECT_EQ(curves.legendSquare(CurveView::LegendRearLeft)->geometry(),
              QRect(60, 378 + 315 + 26, 16, 18));
    EXPECT_EQ(curves.findChild<QLabel *>("laKennzeichen")->pos(), QPoint(512, 8));
    // The curves fill the grown chart: their ink spans the box as it spanned the smaller one.
    const QRect grownCurves = InkBounds(curves.chartPicture());
    // With the chart grown by 581 by 315, the curves' ink grows by the same amounts, give or take
    // six pixels.
    EXPECT_NEAR(grownCurves.width(), curveInk.width() + 581, 6);
    EXPECT_NEAR(grownCurves.height(), curveInk.height() + 315, 6);
    EXPECT_GT(CountColour(curves.chartPicture(), Rgb(Colours::Red)), redBefore * 3 / 2);

    // Back at the layout's size, the views are as they were.
    const ViewPictures grown = GrabViews(s);
    ResizeWindow(s, TfoAssi::LayoutSize);
    const ViewPictures back = GrabViews(s);
    EXPECT_TRUE(back.numeric == ViewFixture("numeric.png"));
    EXPECT_TRUE(back.curves == ViewFixture("curves.png"));
    EXPECT_TRUE(back.bars == ViewFixture("bars.png"));
    EXPECT_NE(grown.bars.size(), back.bars.size());
}

TEST(ResultViewSizes, TheBarPageScalesUniformlyWithItsFiguresOverTheirBars) {
    // Example for the first case: the room grows to 1888 by 930 against the page's 787 by 435. The
    // height limits the scale to 930/435 ≈ 2.138, the page becomes 1683 wide, and it stands at
    // (1888 − 1683) / 2 = 102.
    struct Case {
        QSize growth;
        double scale; // the smaller of the two directions' room over the page
        QPoint page;  // where the page stands: in the middle of the room
    };
    // In the second case the width limits the scale to 1181/787 ≈ 1.501, the page becomes 653 high
    // and stands at (1435 − 653) / 2 = 391. In the third the scale stays 1 and the page is centred
    // 150 down.
    const Case cases[] = {
        {{1101, 495}, 930.0 / 435, {int(1888 - std::lround(787 * 930.0 / 435)) / 2, 0}},
        {{394, 1000}, 1181.0 / 787, {0, int(1435 - std::lround(435 * 1181.0 / 787)) / 2}},
        {{0, 300}, 1.0, {0, 150}},
    };
    for (const Case &c : cases) {
        ViewStation s;
        ResizeWindow(s, TfoAssi::LayoutSize + c.growth);
        s.showTab(TfoAssi::TabBars);
        BarView &bars = *s.assi().barView();
        bars.pbbGrafik()->grab();
        const std::string name =
            std::to_string(c.growth.width()) + "x" + std::to_string(c.growth.height());
        EXPECT_DOUBLE_EQ(bars.pageScale(), c.scale) << name;
        EXPECT_EQ(bars.pages()->pos(), c.page) << name;
        // The page width is the design width times the scale, rounded, so the bars and shapes
        // inside scale uniformly.
        EXPECT_EQ(bars.pages()->width(), std::lround(787 * c.scale)) << name;
        const QRect background = bars.findChild<ShapeBox *>("shbVAlinksMax")->geometry();
        EXPECT_NEAR(background.width(), 57 * c.scale, 1) << name;
        EXPECT_NEAR(background.top(), 224 * c.scale, 1) << name;
        // The figure font scales as well: 24 pixels times the scale, rounded.
        EXPECT_EQ(bars.figureField(0, SlotLeft)->font().pixelSize(), std::lround(24 * c.scale))
            << name;
        // Each bar as high as its design times the scale, standing on its background shape, its
        // figure field over it: over the bar's middle, above the background.
        const ScreenBars design = ShowScreenBars(s.state(), s.assi().evaluated(), bars.shapes());
        const auto middle = [](const QRect &r) { return r.x() + r.width() / 2.0; };
        for (int g = 0; g < BarGroupCount; ++g)
            for (ScreenBarSlot slot : {SlotLeft, SlotDiff, SlotRight}) {
                const std::string at =
                    name + " group " + std::to_string(g) + " slot " + std::to_string(int(slot));
                const QRect bar = bars.barShape(g, slot)->geometry();
                const QRect figure = bars.figureField(g, slot)->geometry();
                // Bar heights may be off by 1.5 pixels after scaling and rounding.
                EXPECT_NEAR(bar.height(), design[size_t(g)][slot].height * c.scale, 1.5) << at;
                // The figure field's centre must lie within a sixth of the bar's width from the
                // bar's centre.
                EXPECT_LT(std::abs(middle(figure) - middle(bar)), bar.width() / 6.0) << at;
                EXPECT_LT(figure.bottom(), background.top()) << at;
                // Each bar ends exactly on the bottom of its background shape, whatever the scale.
                EXPECT_EQ(bar.bottom(), background.bottom()) << at;
            }
    }
}

TEST(NumericView, TheWheelOverThePreviewScrollsIt) {
    ViewStation s;
    s.showTab(TfoAssi::TabNumeric);
    NumericView &view = *s.assi().numericView();
    view.pbVorschau()->grab();
    const QImage top = view.previewPicture().copy();
    // One notch down scrolls by the platform's wheelScrollLines steps rather than by a fixed
    // number.
    Wheel(view.pbVorschau(), -120, Qt::NoModifier);
    const int lines = QApplication::wheelScrollLines();
    EXPECT_EQ(view.sbVorschau()->value(), lines);
    view.pbVorschau()->grab();
    const QImage scrolled = view.previewPicture().copy();
    // The picture moves up by the scrolled steps times ScrollStep rows.
    const int by = lines * NumericView::ScrollStep;
    EXPECT_EQ(scrolled.copy(0, 0, top.width(), top.height() - by),
              top.copy(0, by, top.width(), top.height() - by));
    // One notch up returns to the top. Without Ctrl the wheel never changes the zoom step.
    Wheel(view.pbVorschau(), 120, Qt::NoModifier);
    EXPECT_EQ(view.sbVorschau()->value(), 0);
    EXPECT_EQ(view.zoomStep(), 0);
}

TEST(NumericView, CtrlWheelAndCtrlPlusMinusZoomAndCtrl0GoesBackToTheWidth) {
    ViewStation s;
    TfoAssi &assi = s.assi();
    // The window must be active for the Ctrl key shortcuts to reach it.
    ActivateWindow(assi);
    s.showTab(TfoAssi::TabNumeric);
    NumericView &view = *assi.numericView();
    view.pbVorschau()->grab();
    // A second grab is taken because the first paint after showing the tab draws the curves
    // smoothed. The reference at the width is the as-recorded picture that later paints reproduce.
    view.pbVorschau()->grab();
    const QImage atWidth = view.previewPicture().copy();
    // Ten steps down leaves room to scroll in both directions, so the anchor check can hold when
    // zooming in and out.
    view.sbVorschau()->setValue(10);
    // The page's row at this height of the box.
    const auto rowAt = [&view](double y) {
        // Maps a height in the box to a page row by adding the scroll offset in pixels and
        // dividing by the zoom.
        return (view.sbVorschau()->value() * NumericView::ScrollStep + y) / view.previewZoom();
    };
    struct Step {
        const char *what;
        std::function<void()> act;
        int zoomStep;
        double anchor; // the box's height at which the page's row stays; 0: several steps
    };
    QWidget *box = view.pbVorschau();
    // This is the same height Wheel uses, so the wheel steps anchor where the mouse turns the
    // wheel.
    const double wheelAt = box->height() / 4; // where Wheel turns the wheel
    const double middle = box->height() / 2;
    // Steps run in order and each starts from the last one's zoom: 0 → 1 → 2 → 1 → −1, then down
    // to the least and up to the most by repeated keys, then back to 0.
    const Step steps[] = {
        {"Ctrl+wheel up", [box] { Wheel(box, 120, Qt::ControlModifier); }, 1, wheelAt},
        {"Ctrl+plus", [&assi] { QTest::keyClick(&assi, Qt::Key_Plus, Qt::ControlModifier); }, 2,
         middle},
        {"Ctrl+minus", [&assi] { QTest::keyClick(&assi, Qt::Key_Minus, Qt::ControlModifier); }, 1,
         middle},
        {"Ctrl+wheel down, two notches", [box] { Wheel(box, -240, Qt::ControlModifier); }, -1,
         wheelAt},
        {"Ctrl+minus beyond the least",
         [&assi] {
             for (int i = 0; i < 5; ++i)
                 QTest::keyClick(&assi, Qt::Key_Minus, Qt::ControlModifier);
         },
         NumericView::MinZoomStep, 0},
        {"Ctrl+plus beyond the most",
         [&assi] {
             // Twelve presses are more than the range needs, so the zoom step must stop at
             // MaxZoomStep instead of growing.
             for (int i = 0; i < 12; ++i)
                 QTest::keyClick(&assi, Qt::Key_Plus, Qt::ControlModifier);
         },
         NumericView::MaxZoomStep, 0},
        {"Ctrl+0", [&assi] { QTest::keyClick(&assi, Qt::Key_0, Qt::ControlModifier); }, 0, middle},
    };
    for (const Step &step : steps) {
        const double row = rowAt(step.anchor);
        step.act();
        EXPECT_EQ(view.zoomStep(), step.zoomStep) << step.what;
        // The zoom is ZoomStep raised to the zoom step, so step 0 gives exactly 1.
        EXPECT_DOUBLE_EQ(view.previewZoom(), std::pow(NumericView::ZoomStep, step.zoomStep))
            << step.what;
        // The keys zoom about the box's middle, the wheel about the mouse: the page's row there
        // stays within a scroll step, unless the page's top or foot stops it.
        const int value = view.sbVorschau()->value();
        // The anchor is checked only for single steps, and only when the scroll bar is not at
        // either end, where the page's top or foot limits scrolling.
        if (step.anchor > 0 && value > 0 && value < view.sbVorschau()->maximum()) {
            EXPECT_NEAR(rowAt(step.anchor), row, NumericView::ScrollStep / view.previewZoom())
                << step.what;
        }
    }
    // At the width again the page is drawn as before the zoom.
    view.sbVorschau()->setValue(0);
    view.pbVorschau()->grab();
    EXPECT_EQ(view.previewPicture(), atWidth);
    // A zoomed page is larger: the scroll bar reaches further.
    const int atWidthReach = view.sbVorschau()->maximum();
    QTest::keyClick(&assi, Qt::Key_Plus, Qt::ControlModifier);
    // One zoom step in makes the page taller, so the scroll range grows.
    EXPECT_GT(view.sbVorschau()->maximum(), atWidthReach);
    // On another tab the keys do not zoom the preview.
    s.showTab(TfoAssi::TabCurves);
    QTest::keyClick(&assi, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view.zoomStep(), 1);
}
