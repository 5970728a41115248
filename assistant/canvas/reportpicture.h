// The report pictures: bitmap files drawn at their physical size on the page, whatever the
// resolution of the surface.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <map>

// The resolution the pictures of a folder are made for: 720 dpi for bmps720/, 300 dpi for
// bmps300/, 96 dpi for the screen's bmpsScreen/.
constexpr double PictureDpi720 = 720.0;
constexpr double PictureDpi300 = 300.0;
constexpr double PictureDpiScreen = 96.0;

// Loads a report picture. A file that is missing, unreadable, or cut short (a bitmap whose pixel
// rows end before its header says) throws an error naming the file: drawn anyway, the missing
// rows would come out as a black box.
QImage LoadReportPicture(const QString &path);

// The size in pixels of a picture of `pixels` made at pictureDpi, drawn on a surface of pageDpiX x
// pageDpiY: the same size in centimetres, each side rounded to whole pixels (at least one).
QSize SizeOnPage(QSize pixels, double pictureDpi, double pageDpiX, double pageDpiY);

// The picture resampled smoothly to size, keeping its texts; unchanged when it has that size.
QImage Resampled(const QImage &picture, QSize size);

// The picture as drawn on a surface of pageDpiX x pageDpiY for a picture made at pictureDpi:
// scaled to keep its size in centimetres, each side rounded to whole pixels. Where the surface's
// resolution is the picture's own (300 and 720 dpi on paper, the preview on screen) the picture
// is returned unchanged, pixel for pixel.
QImage AtPageSize(const QImage &picture, double pictureDpi, double pageDpiX, double pageDpiY);

// The report pictures a page has loaded, each read from its file once: a page is drawn twice (once
// to measure it, once onto its surface), and a preview again at every scroll step. A file that
// changed since (its size or time) is read again; one that cannot be read is not kept and fails
// at every drawing, as LoadReportPicture fails.
class ReportPictures {
public:
    // The picture of the file, with the text "file" set to name.
    const QImage &Get(const QString &path, const QString &name);

private:
    struct Held {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        QImage picture;
    };
    std::map<QString, Held> m_held;
};
