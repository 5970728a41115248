// Report pictures keep their size on paper at every resolution: the folder rule picks the
// picture, the resolution scales it; a PDF keeps the picture's own pixels. A picture file cut
// short is refused, not drawn black; a page reads a picture once and again when its file changed.
#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "canvas/recordingcanvas.h"
#include "canvas/reportpage.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString Logo = QStringLiteral("kovalogo.bmp");

class ReportPicture : public testing::Test {
protected:
    QTemporaryDir programFolder; // a program folder with the logo in all three picture folders

    void SetUp() override {
        ASSERT_TRUE(programFolder.isValid());
        for (const char *folder : {"bmps720", "bmps300", "bmpsScreen"}) {
            QDir().mkpath(programFolder.filePath(QLatin1String(folder)));
            ASSERT_TRUE(
                QFile::copy(BinDir() + QStringLiteral("/%1/").arg(folder) + Logo, picture(folder)));
        }
    }
    QString picture(const char *folder) const {
        return programFolder.filePath(QLatin1String(folder) + QLatin1Char('/') + Logo);
    }
    QString folder() const { return programFolder.path() + QLatin1Char('/'); }
};

TEST_F(ReportPicture, PicturesKeepTheirSizeOnPaperAtEveryResolution) {
    struct Case {
        int dpi;
        bool preview;
        const char *folder;
        double pictureDpi;
        bool unchanged; // the surface's resolution is the picture's own
    };
    const Case cases[] = {
        {72, false, "bmps300", 300, false},   {150, false, "bmps300", 300, false},
        {300, false, "bmps300", 300, true},   {600, false, "bmps300", 300, false},
        {601, false, "bmps720", 720, false},  {720, false, "bmps720", 720, true},
        {1200, false, "bmps720", 720, false}, {300, true, "bmpsScreen", 96, true},
        {600, true, "bmpsScreen", 96, true},
    };
    for (const Case &c : cases) {
        const QImage source(picture(c.folder));
        ASSERT_FALSE(source.isNull());
        const double surfaceDpi = c.preview ? 96.0 : c.dpi;
        const PrinterInfo printer{2400, 2400, c.dpi, c.dpi};
        RecordingCanvas recording{int(surfaceDpi)};
        ReportPage page;
        page.BeginPage(c.preview, 0, recording, printer, folder());
        page.DrawBitmapCentred(Logo, 2.0, 4.0);
        const RecordedImage *drawn = recording.findImage(Logo);
        ASSERT_NE(drawn, nullptr) << c.dpi;
        // The same centimetres as the picture was made for, to the pixel.
        const double onePixel = 2.54 / surfaceDpi;
        EXPECT_NEAR(drawn->width * 2.54 / surfaceDpi, source.width() * 2.54 / c.pictureDpi,
                    onePixel)
            << c.dpi << (c.preview ? " preview" : "");
        EXPECT_NEAR(drawn->height * 2.54 / surfaceDpi, source.height() * 2.54 / c.pictureDpi,
                    onePixel)
            << c.dpi << (c.preview ? " preview" : "");
        // Centred where it was asked.
        EXPECT_EQ(drawn->x, page.XPos(4.0) - drawn->width / 2) << c.dpi;
        EXPECT_EQ(drawn->y, page.YPos(2.0) - drawn->height / 2) << c.dpi;

        if (!c.unchanged)
            continue;
        // Where the resolutions agree, the page carries the file's pixels unchanged.
        QImage surface(printer.PageWidth, printer.PageHeight, QImage::Format_RGB32);
        surface.fill(Qt::white);
        {
            QPainter painter(&surface);
            PainterCanvas canvas(painter);
            ReportPage painted;
            painted.BeginPage(c.preview, 0, canvas, printer, folder());
            painted.DrawBitmapCentred(Logo, 2.0, 4.0);
        }
        EXPECT_EQ(surface.copy(drawn->x, drawn->y, source.width(), source.height()),
                  source.convertToFormat(QImage::Format_RGB32))
            << c.dpi << (c.preview ? " preview" : "");
    }
}

TEST_F(ReportPicture, PictureCutShortIsRefusedNamingTheFile) {
    const QByteArray whole = ReadFileBytes(picture("bmps300"));
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    const Case cases[] = {
        {"half of its rows", whole.left(whole.size() / 2), "is cut short"},
        {"one byte short", whole.chopped(1), "is cut short"},
        {"header only", whole.left(54), "is cut short"},
        {"empty", QByteArray(), "is missing or cannot be read"},
    };
    for (const Case &c : cases) {
        WriteFileBytes(picture("bmps300"), c.bytes);
        RecordingCanvas recording(300);
        ReportPage page;
        page.BeginPage(false, 0, recording, PrinterInfo{2480, 3508, 300, 300}, folder());
        try {
            page.DrawBitmapCentred(Logo, 2.0, 4.0);
            ADD_FAILURE() << c.name << ": the picture was drawn";
        } catch (const KovaError &error) {
            EXPECT_TRUE(error.text().startsWith(
                QStringLiteral("The report picture %1 ").arg(picture("bmps300"))))
                << c.name << ": " << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(QLatin1String(c.says)))
                << c.name << ": " << error.text().toStdString();
        }
        EXPECT_TRUE(recording.images().empty()) << c.name;
    }
    // The whole file is drawn.
    WriteFileBytes(picture("bmps300"), whole);
    RecordingCanvas recording(300);
    ReportPage page;
    page.BeginPage(false, 0, recording, PrinterInfo{2480, 3508, 300, 300}, folder());
    page.DrawBitmapCentred(Logo, 2.0, 4.0);
    EXPECT_EQ(recording.images().size(), 1u);
}

struct StoredPicture {
    QSize size;
    QByteArray encoding; // "image" for a lossless one, "jpeg", ...
};

// The pictures stored in a PDF as pdfimages lists them (one line per drawing): the size and
// encoding of each stored picture by its object number.
std::map<int, StoredPicture> PdfPictures(const QString &pdfimages, const QString &pdf) {
    QProcess process;
    process.start(pdfimages, {QStringLiteral("-list"), pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    std::map<int, StoredPicture> pictures;
    // page num type width height color comp bpc enc interp object ID ...; two header lines.
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() > 10 && fields[2] == "image")
            pictures[fields[10].toInt()] = {QSize(fields[3].toInt(), fields[4].toInt()), fields[8]};
    }
    return pictures;
}

TEST_F(ReportPicture, APdfKeepsThePicturesOwnPixelsAtEveryResolution) {
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) is missing";
    struct Case {
        int dpi;
        const char *folder;
    };
    // Below, at and above the pictures' own resolution, and where a page drawn smaller to fit.
    const Case cases[] = {
        {150, "bmps300"}, {300, "bmps300"}, {600, "bmps300"}, {720, "bmps720"}, {1200, "bmps720"}};
    for (const Case &c : cases) {
        for (const double pageScale : {1.0, 0.8}) {
            const QString pdf = programFolder.filePath(QStringLiteral("page.pdf"));
            {
                QPdfWriter writer(pdf);
                writer.setResolution(c.dpi);
                writer.setPageLayout(
                    QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
                QPainter painter(&writer);
                PainterCanvas canvas(painter);
                ReportPage page;
                page.BeginPage(false, 0, canvas, PrintablePage(writer), folder());
                page.ScalePage(pageScale);
                page.DrawBitmapCentred(Logo, 2.0, 4.0);
                page.DrawBitmapCentred(Logo, 6.0, 4.0); // the same picture, stored once
            }
            const QImage source(picture(c.folder));
            const std::map<int, StoredPicture> stored = PdfPictures(pdfimages, pdf);
            ASSERT_EQ(stored.size(), 1u) << c.dpi << " dpi at " << pageScale;
            EXPECT_EQ(stored.begin()->second.size, source.size())
                << c.dpi << " dpi at " << pageScale;
            // Lossless, not a JPEG of the picture.
            EXPECT_EQ(stored.begin()->second.encoding, "image") << c.dpi << " dpi at " << pageScale;
        }
    }
}

TEST_F(ReportPicture, APageReadsAPictureAgainOnlyWhenItsFileChanged) {
    const PrinterInfo printer{2480, 3508, 300, 300};
    RecordingCanvas recording(300);
    ReportPage page;
    page.BeginPage(false, 0, recording, printer, folder());
    const auto drawnSize = [&] {
        page.DrawBitmapCentred(Logo, 2.0, 4.0);
        const RecordedImage &drawn = recording.images().back();
        return QSize(drawn.width, drawn.height);
    };
    const QImage original(picture("bmps300"));
    EXPECT_EQ(drawnSize(), original.size());
    // Drawn again on the next pass of the same page: the same picture.
    page.BeginPage(false, 0, recording, printer, folder());
    EXPECT_EQ(drawnSize(), original.size());
    // Another picture under the same name is drawn as it now is.
    const QImage wider = original.scaled(original.width() * 2, original.height());
    ASSERT_TRUE(wider.save(picture("bmps300"), "BMP"));
    EXPECT_EQ(drawnSize(), wider.size());
    // A picture gone fails, every time it is drawn.
    ASSERT_TRUE(QFile::remove(picture("bmps300")));
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THROW(page.DrawBitmapCentred(Logo, 2.0, 4.0), KovaError) << attempt;
}

} // namespace
