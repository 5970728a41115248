// Reports a customer can read in every language: every report kind of the realistic tests,
// rendered in German, English and French, and in Polish and Russian with the shipped language
// files (their own country variants), as printed and as previewed. No two texts of one line
// overlap, no text crosses a column rule or passes the end of the rules, every text lies on the
// printable page and is printed at a readable size; a text is drawn condensed only where it would
// otherwise collide, so the German pages of the realistic test stay as they were.
#include "canvas/paintercanvas.h"
#include "canvas/recordingcanvas.h"
#include "canvas/textfit.h"
#include "realistictest.h"
#include "reports/hprint.h"
#include "reports/reportfile.h"
#include "settings/languagefile.h"
#include "testsupport.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

namespace {

const PrinterInfo A4At300{2480, 3508, 300, 300};
const PrinterInfo A4At600{4960, 7016, 600, 600};

struct Rendered {
    std::unique_ptr<AppState> state;
    EvaluatedTest evaluated;
    std::unique_ptr<ReportRenderer> renderer;
    std::unique_ptr<RecordingCanvas> canvas;
};

Rendered Render(std::unique_ptr<AppState> state, ReportKind kind, CurveSelection curves,
                bool preview, const PrinterInfo &printer) {
    Rendered r{std::move(state), {}, nullptr, nullptr};
    r.state->TestSelected = true;
    r.evaluated = EvaluateState(*r.state);
    r.renderer = std::make_unique<ReportRenderer>(*r.state, *r.state, r.evaluated);
    r.renderer->Curves = curves;
    r.renderer->SmoothCurves = true;
    r.canvas = std::make_unique<RecordingCanvas>(preview ? 96 : printer.DpiY);
    r.renderer->RenderReport(preview, 0, kind, *r.canvas, printer);
    return r;
}

// The inked part of a recorded text, in pixels of the unscaled page: without the blanks that
// lead or trail it (lane lines are padded to 16 characters). Measured at the recorded font, or at
// that font's full width when unstretched is set.
struct Ink {
    int left = 0, right = 0, top = 0, bottom = 0;
};
Ink InkOf(const RecordedText &t, int dpi, bool unstretched = false) {
    RecordingCanvas measure(dpi);
    CanvasFont font = t.font;
    if (unstretched)
        font.stretch = 100;
    measure.setFont(font);
    const QString text = t.text;
    int lead = 0;
    while (lead < text.size() && text[lead].isSpace())
        ++lead;
    const QString trimmed = text.trimmed();
    const int left = t.x + measure.textWidth(text.left(lead));
    return {left, left + measure.textWidth(trimmed), t.y, t.y + t.height};
}

// The figures of the bar chart, written right-aligned into boxes.
bool Figure(const RecordedText &t) {
    return t.font.face == QLatin1String("LiquidCrystal");
}

bool Visible(const RecordedText &t) {
    return !t.text.trimmed().isEmpty();
}

// Two texts stand on one line when their cells share more than half the height of the lower one.
bool OneLine(const Ink &a, const Ink &b) {
    const int shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return shared * 2 > std::min(a.bottom - a.top, b.bottom - b.top);
}

std::string Name(const RecordedText &t) {
    return "\"" + t.text.trimmed().toStdString() + "\"";
}

// A rendered page with the ink of each of its visible texts.
struct Page {
    const Rendered &r;
    std::vector<std::pair<const RecordedText *, Ink>> inks;

    explicit Page(const Rendered &rendered) : r(rendered) {
        for (const RecordedText &t : r.canvas->texts())
            if (Visible(t))
                inks.emplace_back(&t, InkOf(t, r.canvas->dpi()));
    }

    // The collisions of a text with ink on the page: texts of its line it overlaps, column rules
    // it crosses, filled areas (a legend's swatch, a bar) it overprints, the end of the rules it
    // passes.
    std::vector<std::string> Collisions(const RecordedText &t, const Ink &ink) const {
        std::vector<std::string> found;
        for (const auto &[other, o] : inks)
            if (other != &t && OneLine(ink, o) && ink.left < o.right && o.left < ink.right)
                found.push_back(Name(t) + " overlaps " + Name(*other));
        for (const RecordedLine &rule : r.canvas->lines()) {
            const bool columnRule = rule.style == PenStyle::Dash && rule.x1 == rule.x2;
            if (columnRule && ink.left < rule.x1 && rule.x1 < ink.right &&
                ink.top < std::max(rule.y1, rule.y2) && std::min(rule.y1, rule.y2) < ink.bottom)
                found.push_back(Name(t) + " crosses the column rule at " + std::to_string(rule.x1));
        }
        for (const RecordedRect &area : r.canvas->rects())
            if (!area.framed && ink.left < area.right && area.left < ink.right &&
                ink.top < area.bottom && area.top < ink.bottom)
                found.push_back(Name(t) + " overprints the filled area at " +
                                std::to_string(area.left));
        if (Figure(t) && !InItsBox(ink))
            found.push_back(Name(t) + " overprints the frame of its figure box");
        if (ink.right > r.renderer->XPos(RuleEnd))
            found.push_back(Name(t) + " passes the end of the rules by " +
                            std::to_string(ink.right - r.renderer->XPos(RuleEnd)) + " px");
        return found;
    }

    // A figure of the bar chart lies inside the empty box drawn around it, clear of its frame.
    bool InItsBox(const Ink &ink) const {
        const int middle = (ink.top + ink.bottom) / 2;
        for (const RecordedRect &box : r.canvas->rects())
            if (box.framed && box.top <= middle && middle < box.bottom && box.left < ink.right &&
                ink.right <= box.right)
                return box.left + box.frameWidth <= ink.left &&
                       ink.right <= box.right - box.frameWidth;
        return false;
    }

    // Everything unreadable on the page: collisions, and texts off the printable page.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        const QSize page = r.renderer->PageSize();
        const double scale = r.canvas->pageScale();
        const QPoint origin = r.canvas->pageOrigin();
        const auto onPage = [&](int v, int o) { return o + (v - o) * scale; };
        for (const auto &[t, ink] : inks) {
            for (const std::string &c : Collisions(*t, ink))
                faults.push_back(c);
            if (onPage(ink.left, origin.x()) < 0 || onPage(ink.right, origin.x()) > page.width() ||
                onPage(ink.top, origin.y()) < 0 || onPage(ink.bottom, origin.y()) > page.height())
                faults.push_back(Name(*t) + " is not whole on the printable page");
        }
        return faults;
    }
};

std::string Joined(const std::vector<std::string> &lines) {
    std::ostringstream out;
    for (const std::string &line : lines)
        out << "\n  " << line;
    return out.str();
}

struct Variant {
    const char *name;
    std::function<QByteArray()> printData;
    OfficeTexts office;
};
const Variant Variants[] = {
    {"realistic", [] { return RealisticPrintData(); }, OfficeTexts::Usual},
    {"fully equipped", [] { return WithAbsStation(RealisticPrintData()); }, OfficeTexts::Usual},
    {"front at the limit, rear not OK, parking at the limit",
     [] { return WithBrakeDifferences(RealisticPrintData(), 22, 30, 45); }, OfficeTexts::Usual},
    {"front not OK, rear at the limit, parking not OK",
     [] { return WithBrakeDifferences(RealisticPrintData(), 30, 22, 60); }, OfficeTexts::Usual},
    {"longest address and employee line", [] { return WithAbsStation(RealisticPrintData()); },
     OfficeTexts::Longest},
};

struct Report {
    const char *name;
    ReportKind kind;
    CurveSelection curves;
};
const Report Reports[] = {
    {"numeric", ReportKind::Numeric, CurveSelection::BothAxles},
    {"curves of both axles", ReportKind::Curves, CurveSelection::BothAxles},
    {"curves of the parking brake", ReportKind::Curves, CurveSelection::Parking},
    {"curves of the front axle", ReportKind::Curves, CurveSelection::Front},
    {"curves of the rear axle", ReportKind::Curves, CurveSelection::Rear},
    {"bars", ReportKind::Bars, CurveSelection::BothAxles},
};

// A language of the reports: a column of the built-in table, or the third column of a shipped
// language file.
struct Language {
    const char *name;
    int index;
    const char *file; // nullptr: the built-in table
};
const Language Languages[] = {{"German", 1, nullptr},
                              {"English", 2, nullptr},
                              {"French", 3, nullptr},
                              {"Polish", 3, "docs/languages-pl.tsv"},
                              {"Russian", 3, "docs/languages-ru.tsv"}};

std::optional<LanguageTable> TableOf(const Language &language) {
    if (!language.file)
        return std::nullopt;
    return ReadLanguageFile(SourceDir() + "/" + language.file, LanguageTable::Builtin());
}

// Every page of the realistic tests: variant, language, report kind, printed or previewed.
template <typename Check> void ForEveryPage(Check check) {
    for (const Language &language : Languages) {
        const std::optional<LanguageTable> table = TableOf(language);
        for (const Variant &variant : Variants) {
            const QByteArray printData = variant.printData();
            for (const Report &report : Reports)
                for (bool preview : {false, true}) {
                    const std::string page = std::string(variant.name) + ", " + language.name +
                                             ", " + report.name +
                                             (preview ? ", preview" : ", printed");
                    check(
                        page, variant, language,
                        Render(LoadRealisticTest(language.index, printData, variant.office, table),
                               report.kind, report.curves, preview, preview ? A4At600 : A4At300));
                }
        }
    }
}

} // namespace

TEST(ReadableReports, EveryPageOfTheRealisticTestsCanBeReadWhole) {
    ForEveryPage([](const std::string &name, const Variant &variant, const Language &language,
                    const Rendered &r) {
        ASSERT_FALSE(r.canvas->texts().empty()) << name;
        const Page page(r);
        const std::vector<std::string> faults = page.Faults();
        EXPECT_TRUE(faults.empty()) << name << Joined(faults);

        // No text is printed below the smallest readable size, however small the page is drawn
        // to fit the paper (in preview: at the preview's scale).
        const double smallest = r.renderer->FontScale() * MinTextPoints;
        for (const auto &[t, ink] : page.inks)
            EXPECT_GE(t->font.pointSize * r.canvas->pageScale(), smallest - 1e-9)
                << name << ": " << Name(*t) << " at " << t->font.pointSize << " pt, page at "
                << r.canvas->pageScale();

        // A text is condensed only where it would otherwise collide, and no narrower than the
        // floor; every other text is drawn in its block's font where its block places it.
        for (const auto &[t, ink] : page.inks) {
            if (t->font.stretch == 100)
                continue;
            EXPECT_GE(t->font.stretch, MinTextStretch) << name << " " << Name(*t);
            Ink full = InkOf(*t, r.canvas->dpi(), true);
            if (Figure(*t)) { // a figure keeps its right end
                full.left -= full.right - ink.right;
                full.right = ink.right;
            }
            EXPECT_FALSE(page.Collisions(*t, full).empty())
                << name << ": " << Name(*t) << " was condensed without need";
            // A condensed text keeps a gap to what ends its room (a figure stays clear of
            // its box's frame, checked with the faults).
            if (Figure(*t))
                continue;
            Ink spaced = ink;
            spaced.right += r.renderer->XSpan(CondensedTextGap);
            const std::vector<std::string> touching = page.Collisions(*t, spaced);
            EXPECT_TRUE(touching.empty()) << name << ": touches" << Joined(touching);
        }

        // The German pages of the realistic test fit the page as they are: not scaled.
        if (language.index == 1 && std::string(variant.name) == "realistic") {
            EXPECT_EQ(r.renderer->PageScale(), 1.0) << name;
        }
    });
}

TEST(ReadableReports, TheEmployeeLineOfAFullyEquippedTestIsWholeOnEveryPrintablePage) {
    // The ABS station makes the numeric page taller than A4: it is drawn smaller as a whole. On
    // a PDF page the whole sheet is printable; a printer that cannot print 0.5 cm around the
    // sheet reports a smaller page rectangle, and the report fits that. In every language.
    struct Case {
        const char *name;
        double marginCm;
    };
    const Case cases[] = {{"PDF, A4", 0}, {"printer with 0.5 cm unprintable margins", 0.5}};
    QTemporaryDir dir;
    for (const Case &c : cases)
        for (const Language &language : Languages) {
            const std::string name = std::string(c.name) + ", " + language.name;
            QPdfWriter writer(dir.filePath(QStringLiteral("report.pdf")));
            writer.setResolution(300);
            const double mm = c.marginCm * 10;
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(mm, mm, mm, mm), QPageLayout::Millimeter));
            const PrinterInfo printer = PrintablePage(writer);
            ASSERT_LT(printer.PageHeight, A4At300.PageHeight + 1) << name;

            auto state = LoadRealisticTest(language.index, WithAbsStation(RealisticPrintData()),
                                           OfficeTexts::Usual, TableOf(language));
            const Rendered r = Render(std::move(state), ReportKind::Numeric,
                                      CurveSelection::BothAxles, false, printer);
            // The German page is taller than A4 and drawn smaller; every page fits.
            if (language.index == 1) {
                EXPECT_LT(r.renderer->PageScale(), 1.0) << name;
            } else {
                EXPECT_LE(r.renderer->PageScale(), 1.0) << name;
            }
            const RecordedText *employee = r.canvas->findText(r.evaluated.EmployeeLine);
            ASSERT_NE(employee, nullptr) << name;
            const QRectF onPage = r.canvas->onPage(*employee);
            EXPECT_GE(onPage.left(), 0) << name;
            EXPECT_LE(onPage.right(), printer.PageWidth) << name;
            EXPECT_LE(onPage.bottom(), printer.PageHeight) << name;
            const std::vector<std::string> faults = Page(r).Faults();
            EXPECT_TRUE(faults.empty()) << name << Joined(faults);

            // Painted: onto the PDF page itself, and onto an image of the printable page, whose
            // last row stays white below the employee line's ink.
            {
                QPainter painter(&writer);
                PainterCanvas canvas(painter);
                r.renderer->RenderReport(false, 0, ReportKind::Numeric, canvas, printer);
            }
            QImage page(printer.PageWidth, printer.PageHeight, QImage::Format_RGB32);
            page.setDotsPerMeterX(qRound(printer.DpiX / 0.0254));
            page.setDotsPerMeterY(qRound(printer.DpiY / 0.0254));
            page.fill(Qt::white);
            {
                QPainter painter(&page);
                PainterCanvas canvas(painter);
                r.renderer->RenderReport(false, 0, ReportKind::Numeric, canvas, printer);
            }
            int inkRows = 0;
            for (int y = int(onPage.top()); y < int(onPage.bottom()); ++y)
                for (int x = int(onPage.left()); x < int(onPage.right()); ++x)
                    if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                        ++inkRows;
                        break;
                    }
            EXPECT_GT(inkRows, onPage.height() / 2) << name << ": the employee line is not drawn";
            for (int x = 0; x < page.width(); ++x)
                ASSERT_EQ(page.pixel(x, page.height() - 1), qRgb(255, 255, 255))
                    << name << ": something is cut off at the bottom edge, x " << x;
        }
}

namespace {

// A report title far longer than its line (a language file can make it so) is condensed as far
// as the rule allows and then cut with an ellipsis: the rest of the report keeps its size, the
// page is not scaled and nothing runs off it.
TEST(ReadableReports, AnOverlongTitleIsCutAndThePageKeepsItsSize) {
    struct Case {
        const char *name;
        QString title;
    };
    const Case cases[] = {
        {"400 characters", QStringLiteral("Bremsenpr\u00fcfung ").repeated(25).left(400)},
        {"one megabyte", QString(1 << 20, QLatin1Char('W'))},
    };
    const Report reports[] = {
        {"curves of both axles", ReportKind::Curves, CurveSelection::BothAxles},
        {"bars", ReportKind::Bars, CurveSelection::BothAxles},
    };
    for (const Case &c : cases)
        for (const Report &report : reports) {
            const std::string name = std::string(c.name) + ", " + report.name;
            auto state = LoadRealisticTest(1, RealisticPrintData());
            state->languageTable.setText(txtBrkTitle1, 1, c.title);
            const Rendered r = Render(std::move(state), report.kind, report.curves, false, A4At300);
            EXPECT_EQ(r.renderer->PageScale(), 1.0) << name;
            const RecordedText *title = nullptr;
            for (const RecordedText &t : r.canvas->texts())
                if (t.text.size() > 20 && c.title.startsWith(t.text.chopped(1)))
                    title = &t;
            ASSERT_NE(title, nullptr) << name;
            EXPECT_TRUE(title->text.endsWith(QStringLiteral("…"))) << name;
            EXPECT_EQ(title->font.stretch, MinTextStretch) << name;
            // The title ends within the rules, on the page.
            const Ink ink = InkOf(*title, r.canvas->dpi());
            EXPECT_LE(ink.right, r.renderer->XPos(RuleEnd)) << name;
            EXPECT_LE(ink.right, r.renderer->PageSize().width()) << name;
            EXPECT_NE(r.canvas->findText(r.evaluated.EmployeeLine), nullptr) << name;
        }
}

} // namespace
