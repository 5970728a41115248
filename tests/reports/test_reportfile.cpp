// Reports written to files as printed: an A4 PNG page or a PDF document, and nothing at all when
// the report fails half-way.
#include "base/error.h"
#include "reports/hprint.h"
#include "reports/reportfile.h"
#include "reportstate.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pairs a file format with the name of the file written for it in the temporary folder.
struct Case {
    ReportFileFormat format;
    const char *name;
};
// Each test below loops over both formats.
const Case Formats[] = {{ReportFileFormat::Png, "report.png"},
                        {ReportFileFormat::Pdf, "report.pdf"}};

} // namespace

TEST(ReportFile, WritesAWholePageAtTheRequestedResolution) {
    QTemporaryDir dir;
    auto state = MakeReportState();
    FillFullTest(*state);
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    for (const Case &c : Formats) {
        const QString path = dir.filePath(QLatin1String(c.name));
        // The title is trimmed by PrintJobTitle, so the PDF must hold "RO-MS 412" without its
        // spaces.
        WriteReportFile(renderer, ReportKind::Numeric, path, c.format, 150,
                        PrintJobTitle(" RO-MS 412 "));
        // The renderer keeps the resolution and the font scale of the last page it drew.
        EXPECT_EQ(renderer.DpiX(), 150);
        EXPECT_EQ(renderer.FontScale(), 1.0); // as printed, not as preview
        const QByteArray bytes = ReadFileBytes(path);
        if (c.format == ReportFileFormat::Pdf) {
            EXPECT_TRUE(bytes.startsWith("%PDF")) << c.name;
            // The document's title, as PDF stores text strings: UTF-16 big-endian.
            const QString title = QStringLiteral("RO-MS 412");
            QByteArray utf16;
            for (QChar ch : title)
                utf16 += char(ch.unicode() >> 8), utf16 += char(ch.unicode() & 0xFF);
            EXPECT_TRUE(bytes.contains(utf16))
                << bytes.mid(bytes.indexOf("/Title"), 60).toHex().toStdString();
        } else {
            QImage image;
            ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
            // 2480 x 3508 at 300 dpi halved: 1240 x 1754.
            EXPECT_EQ(image.size(), QSize(1240, 1754)); // A4 at 150 dpi
            // The bottom-left corner is outside the drawn report, so it shows the white page.
            EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(255, 255, 255));
        }
    }
    // Exactly the two reports; nothing else is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST(ReportFile, AFailedReportLeavesNoFileAndKeepsAnOldOne) {
    QTemporaryDir dir, empty;
    auto state = MakeReportState();
    FillFullTest(*state);
    // With no pictures the report throws part-way, at its first picture.
    state->ProgramFolder = empty.path() + QLatin1Char('/'); // no pictures here
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    for (const Case &c : Formats) {
        const QString fresh = dir.filePath(QStringLiteral("fresh-") + QLatin1String(c.name));
        EXPECT_THROW(
            WriteReportFile(renderer, ReportKind::Numeric, fresh, c.format, 150, "KOVA Test"),
            KovaError);
        // A failed report never creates the target file.
        EXPECT_FALSE(QFile::exists(fresh)) << c.name;

        const QString old = dir.filePath(QStringLiteral("old-") + QLatin1String(c.name));
        // A file already at the target path must come through the failed write unchanged.
        WriteFileBytes(old, "the previous report");
        EXPECT_THROW(
            WriteReportFile(renderer, ReportKind::Numeric, old, c.format, 150, "KOVA Test"),
            KovaError);
        EXPECT_EQ(ReadFileBytes(old), QByteArray("the previous report"));
    }
    // No temporary file is left behind either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ReportFile, RejectsResolutionsOutsideTheRangeAndUnwritableFolders) {
    QTemporaryDir dir;
    auto state = MakeReportState();
    const EvaluatedTest evaluated = EvaluateState(*state);
    ReportRenderer renderer(*state, *state, evaluated);
    const QString path = dir.filePath(QStringLiteral("r.png"));
    // 71 and 1201 are rejected, along with zero, negative and very large values.
    for (int dpi : {0, -300, 71, 1201, 100000})
        EXPECT_THROW(
            WriteReportFile(renderer, ReportKind::Numeric, path, ReportFileFormat::Png, dpi, "t"),
            KovaError)
            << dpi;
    // Missing folders are not created; the write throws instead.
    EXPECT_THROW(WriteReportFile(renderer, ReportKind::Numeric,
                                 dir.filePath(QStringLiteral("no/such/r.png")),
                                 ReportFileFormat::Png, 300, "t"),
                 KovaError);
    // None of the rejected calls left a file behind.
    EXPECT_FALSE(QFile::exists(path));
}

TEST(ReportFile, PrintJobTitleIsTheRegistrationOrKovaTest) {
    // Surrounding spaces are trimmed; a blank or null registration falls back to "KOVA Test".
    EXPECT_EQ(PrintJobTitle(QStringLiteral("  M-AB 123 ")), QStringLiteral("M-AB 123"));
    EXPECT_EQ(PrintJobTitle(QStringLiteral("   ")), QStringLiteral("KOVA Test"));
    EXPECT_EQ(PrintJobTitle(QString()), QStringLiteral("KOVA Test"));
}
