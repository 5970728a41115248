// The report pictures: file names, physical sizes and the three pixel densities they are
// written at, so that a picture drawn unscaled keeps about the same size on paper and screen.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

namespace Art {

struct ArtPicture {
    QString file;  // name in each picture folder, case as the reports ask for it
    double width;  // centimetres
    double height; // centimetres
    void (*draw)(QPainter &p, const QRectF &box);
};

struct ArtDensity {
    QString folder; // below the program folder
    int dpi;
};

// White border around every picture, in centimetres, so that no stroke touches the edge.
constexpr double kMargin = 0.05;

const std::vector<ArtPicture> &ArtCatalogue();
const std::vector<ArtDensity> &ArtDensities();

// The picture at the density: 24-bit colour on white, Round(size x dpi / 2.54) pixels.
QImage RenderPicture(const ArtPicture &picture, int dpi);

// Writes every picture at every density into its folder below root, creating the folders.
// Throws std::runtime_error naming the file or folder that could not be written.
void WriteAllPictures(const QString &root);

} // namespace Art
