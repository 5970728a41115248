// Report pictures keep their size on paper at every resolution: the folder rule picks the
// picture, the resolution scales it. A picture file cut short is refused, not drawn black.
#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "canvas/recordingcanvas.h"
#include "canvas/reportpage.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
