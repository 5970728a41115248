// The report pictures: bitmap files drawn at their physical size on the page, whatever the
// resolution of the surface.
#pragma once

#include <QImage>
#include <QString>

// The resolution the pictures of a folder are made for: 720 dpi for bmps720/, 300 dpi for
// bmps300/, 96 dpi for the screen's bmpsScreen/.
constexpr double PictureDpi720 = 720.0;
constexpr double PictureDpi300 = 300.0;
constexpr double PictureDpiScreen = 96.0;

// Loads a report picture. A file that is missing, unreadable, or cut short (a bitmap whose pixel
// rows end before its header says) throws an error naming the file: drawn anyway, the missing
// rows would come out as a black box.
QImage LoadReportPicture(const QString &path);

// The picture as drawn on a surface of pageDpiX x pageDpiY for a picture made at pictureDpi:
// scaled to keep its size in centimetres, each side rounded to whole pixels. Where the surface's
// resolution is the picture's own (300 and 720 dpi on paper, the preview on screen) the picture
// is returned unchanged, pixel for pixel.
QImage AtPageSize(const QImage &picture, double pictureDpi, double pageDpiX, double pageDpiY);
