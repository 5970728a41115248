// The report pictures as the build writes them beside the programs: every file the reports
// ask for, in every density folder, as a 24-bit bitmap of the right physical size that stays
// inside the block it is drawn in.
#include "testsupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

struct Density {
    const char *folder;
    int dpi;
};
const Density kDensities[] = {{"bmps720", 720}, {"bmps300", 300}, {"bmpsScreen", 96}};

// Every picture the report blocks draw.
const char *const kPictures[] = {"kovalogo.bmp",
                                 "Auftrag.bmp",
                                 "Uhr.bmp",
                                 "Datum.bmp",
                                 "Kunde_kd.bmp",
                                 "kfz.bmp",
                                 "Tuev_au.bmp",
                                 "Bremsentest.bmp",
                                 "Vorderachse.bmp",
                                 "HinterAchse.bmp",
                                 "Feststellbremse.bmp",
                                 "Spurtest.bmp",
                                 "Reifenprofil.bmp",
                                 "ABS.bmp",
                                 "Fahrwerktest.bmp",
                                 "check_1.bmp",
                                 "Kurven_bremse.bmp",
                                 "AusdruckVA_HA.bmp",
                                 "Ausdruck_VA.bmp",
                                 "Ausdruck_HA.bmp",
                                 "Balken_bremse.bmp",
                                 "Balken.bmp",
                                 "Kurven.bmp"};

QString PicturePath(const Density &density, const QString &file) {
    return QDir(BinDir()).filePath(QString::fromLatin1(density.folder) + '/' + file);
}

QImage LoadPicture(const Density &density, const QString &file) {
    QImage image(PicturePath(density, file));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Size in centimetres of a picture drawn unscaled on a surface of the folder's density.
double Cm(int pixels, int dpi) {
    return pixels * 2.54 / dpi;
}

bool IsWhite(QRgb c) {
    return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250;
}

// The accent colour is a deep blue; greys and the pale tint do not count.
bool IsAccent(QRgb c) {
    return qBlue(c) > qRed(c) + 60 && qBlue(c) > qGreen(c) + 30;
}

TEST(ReportPictures, EveryPictureIsA24BitBitmapInEveryFolder) {
    for (const Density &density : kDensities)
        for (const char *name : kPictures) {
            SCOPED_TRACE(std::string(density.folder) + "/" + name);
            const QByteArray bytes = ReadFileBytes(PicturePath(density, name));
            ASSERT_GE(bytes.size(), 54);
            EXPECT_EQ(bytes.left(2), QByteArray("BM"));
            const auto *header = reinterpret_cast<const uchar *>(bytes.constData());
            EXPECT_EQ(qFromLittleEndian<quint16>(header + 28), 24) << "bits per pixel";
            EXPECT_EQ(qFromLittleEndian<quint32>(header + 30), 0u) << "uncompressed";
            EXPECT_FALSE(QImage::fromData(bytes, "BMP").isNull());
        }
}

TEST(ReportPictures, PhysicalSizeAgreesBetweenTheFolders) {
    // Drawn unscaled, a picture must cover the same area on a 720-dpi printer, a 300-dpi
    // printer and the 96-dpi preview: within one pixel of the preview.
    const double tolerance = 2.54 / 96;
    for (const char *name : kPictures) {
        SCOPED_TRACE(name);
        const QImage fine = LoadPicture(kDensities[0], name);
        ASSERT_FALSE(fine.isNull());
        for (const Density &density : kDensities) {
            SCOPED_TRACE(density.folder);
            const QImage image = LoadPicture(density, name);
            ASSERT_FALSE(image.isNull());
            EXPECT_NEAR(Cm(image.width(), density.dpi), Cm(fine.width(), 720), tolerance);
            EXPECT_NEAR(Cm(image.height(), density.dpi), Cm(fine.height(), 720), tolerance);
        }
    }
}

// Where the report blocks draw a picture: its centre, the block's height, and the free room
// the texts and rules around it leave (all in centimetres, y from the block's top). Text
// heights: a 9-point line takes 0.37 cm, so a label row at y 0.1 ends at 0.47; a 3-pixel rule
// at a block edge takes 0.03 cm.
struct Placement {
    const char *block;
    const char *file;
    double x, y;        // centre
    double height;      // block height
    double top, bottom; // free rows
    double left, right; // free columns
};

const Placement kPlacements[] = {
    // Logo block: address lines 5..8 start at x 4.5, the rules end at 18.7.
    {"logo", "kovalogo.bmp", 16, 0.75, 1.9, 0, 1.87, 14.0, 18.7},
    // Order block: texts at y 0.2 start at x 1.6, 8.4 and 16.1.
    {"order", "Auftrag.bmp", 0.9, 0.45, 0.9, 0.03, 0.87, 0, 1.6},
    {"order", "Uhr.bmp", 7.5, 0.45, 0.9, 0.03, 0.87, 6.5, 8.4},
    {"order", "Datum.bmp", 15.5, 0.45, 0.9, 0.03, 0.87, 14.5, 16.1},
    // Customer and vehicle: column titles at y 0.1, lines from x 1.7 and 8.3, the vehicle
    // column from 6.9, the inspection column at 16.
    {"customer", "Kunde_kd.bmp", 0.7, 1.2, 2.0, 0.47, 1.97, 0, 1.7},
    {"customer", "kfz.bmp", 7.5, 1.2, 2.0, 0.47, 1.97, 6.9, 8.3},
    {"customer", "Tuev_au.bmp", 15.2, 1.2, 2.0, 0.03, 1.97, 14.4, 16.0},
    // Results and brake section headings: labels at y 0.2, 0.5 cm right of each icon.
    {"brake heading", "Vorderachse.bmp", 3, 0.4, 0.8, 0.03, 0.77, 2.4, 3.5},
    {"brake heading", "HinterAchse.bmp", 6.8, 0.4, 0.8, 0.03, 0.77, 6.2, 7.5},
    {"brake heading", "Feststellbremse.bmp", 11.6, 0.4, 0.8, 0.03, 0.77, 10.5, 12.6},
    // Bar report axle heading: labels 1 cm right of each icon.
    {"bar heading", "Vorderachse.bmp", 1.2, 0.4, 0.8, 0.03, 0.77, 0, 2.2},
    {"bar heading", "HinterAchse.bmp", 8.2, 0.4, 0.8, 0.03, 0.77, 7.0, 9.2},
    {"bar heading", "Feststellbremse.bmp", 15, 0.4, 0.8, 0.03, 0.77, 14.0, 16.0},
    // Stations: title at y 0.1 over the icon, value lines from x 1.8.
    {"toe", "Spurtest.bmp", 0.7, 1.2, 2.0, 0.47, 1.97, 0, 1.8},
    {"tyre", "Reifenprofil.bmp", 0.7, 1.2, 2.0, 0.47, 1.97, 0, 1.8},
    {"abs", "ABS.bmp", 0.7, 1.2, 2.0, 0.47, 1.97, 0, 1.8},
    // Brake table: two label rows at x 0.1 above (one more at y 2.9 below) in the RUS
    // variant, English labels from x 1.6.
    {"brake table", "Bremsentest.bmp", 0.7, 1.55, 3.05, 0.82, 2.9, 0, 1.6},
    {"suspension", "Fahrwerktest.bmp", 0.7, 1.15, 1.95, 0.47, 1.92, 0, 1.9},
    {"check remarks", "check_1.bmp", 0.7, 1.2, 2.25, 0.47, 2.22, 0, 2.3},
    // Brake bars and curves of the numeric report: the charts start at x 2.
    {"brake bars", "Balken.bmp", 0.7, 1.2, 3.4, 0.03, 3.37, 0, 2.0},
    {"brake curves", "Kurven.bmp", 0.7, 1.2, 3.4, 0.03, 3.37, 0, 2.0},
    // Curve report heading: two title lines at y 0.1 and 0.475 over the pictures, the
    // selection title at x 7; the two pictures share the row at y 1.5.
    {"curve heading", "Kurven_bremse.bmp", 1.7, 1.5, 2.8, 0.845, 2.77, 0, 4.2},
    {"curve heading", "AusdruckVA_HA.bmp", 5.5, 1.5, 2.8, 0.845, 2.77, 4.2, 7.0},
    {"curve heading", "Feststellbremse.bmp", 5.5, 1.5, 2.8, 0.845, 2.77, 4.2, 7.0},
    {"curve heading", "Ausdruck_VA.bmp", 5.5, 1.5, 2.8, 0.845, 2.77, 4.2, 7.0},
    {"curve heading", "Ausdruck_HA.bmp", 5.5, 1.5, 2.8, 0.845, 2.77, 4.2, 7.0},
    // Bar report heading: the same two title lines.
    {"bar report heading", "Balken_bremse.bmp", 1.7, 1.8, 2.8, 0.845, 2.77, 0, 18.7},
};

TEST(ReportPictures, EveryPictureStaysInsideItsBlockClearOfTheTexts) {
    for (const Placement &place : kPlacements)
        for (const Density &density : kDensities) {
            SCOPED_TRACE(std::string(place.block) + ": " + density.folder + "/" + place.file);
            const QImage image = LoadPicture(density, place.file);
            ASSERT_FALSE(image.isNull());
            const double w = Cm(image.width(), density.dpi), h = Cm(image.height(), density.dpi);
            EXPECT_LT(h, place.height);
            EXPECT_GE(place.y - h / 2, place.top);
            EXPECT_LE(place.y + h / 2, place.bottom);
            EXPECT_GE(place.x - w / 2, place.left);
            EXPECT_LE(place.x + w / 2, place.right);
        }
}

TEST(ReportPictures, PicturesAreDrawnOnWhiteWithAClearBorder) {
    for (const Density &density : kDensities)
        for (const char *name : kPictures) {
            SCOPED_TRACE(std::string(density.folder) + "/" + name);
            const QImage image = LoadPicture(density, name);
            ASSERT_FALSE(image.isNull());
            int inked = 0, accent = 0, borderInk = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    inked += !IsWhite(c);
                    accent += IsAccent(c);
                    const bool border =
                        x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                    borderInk += border && !IsWhite(c);
                }
            const int area = image.width() * image.height();
            // Not blank, not a filled block, and in the house style's accent colour.
            EXPECT_GT(inked, area / 20);
            EXPECT_LT(inked, area * 9 / 10);
            EXPECT_GT(accent, area / 100);
            // Nothing runs into the edge, where it would look cut off.
            EXPECT_EQ(borderInk, 0);
        }
}

TEST(ReportPictures, NoTwoPicturesAreAlike) {
    for (const Density &density : kDensities) {
        std::map<QString, QImage> images;
        for (const char *name : kPictures)
            images[name] = LoadPicture(density, name);
        for (auto a = images.begin(); a != images.end(); ++a)
            for (auto b = std::next(a); b != images.end(); ++b)
                EXPECT_NE(a->second, b->second)
                    << density.folder << ": " << a->first.toStdString() << " and "
                    << b->first.toStdString() << " are the same picture";
    }
}

TEST(ReportPictures, AxlePicturesHighlightTheirOwnAxle) {
    // The vehicle is seen from above with its front to the left: the accent colour (wheels
    // and axle) marks the front half, the rear half, or both.
    struct Case {
        const char *file;
        bool front, rear;
    };
    const Case cases[] = {{"Vorderachse.bmp", true, false},
                          {"Ausdruck_VA.bmp", true, false},
                          {"HinterAchse.bmp", false, true},
                          {"Ausdruck_HA.bmp", false, true},
                          {"AusdruckVA_HA.bmp", true, true}};
    for (const Case &c : cases)
        for (const Density &density : kDensities) {
            SCOPED_TRACE(std::string(density.folder) + "/" + c.file);
            const QImage image = LoadPicture(density, c.file);
            ASSERT_FALSE(image.isNull());
            int half[2] = {0, 0};
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    half[2 * x >= image.width()] += IsAccent(image.pixel(x, y));
            const int total = half[0] + half[1];
            ASSERT_GT(total, 0);
            const bool marked[2] = {c.front, c.rear};
            for (int i = 0; i < 2; ++i) {
                if (marked[i])
                    EXPECT_GT(half[i], total / 3) << (i ? "rear" : "front");
                else
                    EXPECT_EQ(half[i], 0) << (i ? "rear" : "front");
            }
        }
}

TEST(PictureGenerator, WritesTheSamePicturesIntoAnyFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess generator;
    generator.start(QStringLiteral(KOVA_ARTGEN), {dir.path()});
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    for (const Density &density : kDensities)
        for (const char *name : kPictures) {
            SCOPED_TRACE(std::string(density.folder) + "/" + name);
            const QString written =
                QDir(dir.path()).filePath(QString::fromLatin1(density.folder) + '/' + name);
            EXPECT_EQ(ReadFileBytes(written), ReadFileBytes(PicturePath(density, name)));
        }
}

TEST(PictureGenerator, FailsNamingTheFolderItCannotCreate) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where the output folder should go.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    WriteFileBytes(blocked, "not a folder");
    QProcess generator;
    generator.start(QStringLiteral(KOVA_ARTGEN), {blocked});
    ASSERT_TRUE(generator.waitForFinished(120000));
    EXPECT_EQ(generator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(generator.exitCode(), 1);
    const QString message = QString::fromLocal8Bit(generator.readAllStandardError());
    EXPECT_TRUE(message.startsWith(QStringLiteral("kovaartgen: "))) << message.toStdString();
    EXPECT_TRUE(message.contains(blocked)) << message.toStdString();
}

} // namespace
