#include "catalogue.h"

#include "pictures.h"

#include <QDir>
#include <cmath>
#include <stdexcept>

namespace Art {

const std::vector<ArtPicture> &ArtCatalogue() {
    // Sizes follow the blocks the pictures sit in: the logo fills the 1.9 cm address block,
    // the order-line icons stay inside its 0.9 cm, the station icons at x 0.7 keep clear of the
    // texts that start about 1.1 cm to their right, and the axle marks stay 0.6 cm tall inside
    // the 0.8 cm headings without reaching the labels 0.5 cm right of their centre.
    static const std::vector<ArtPicture> catalogue = {
        {QStringLiteral("kovalogo.bmp"), 3.4, 1.4, DrawLogo},
        {QStringLiteral("Auftrag.bmp"), 0.55, 0.65, DrawOrder},
        {QStringLiteral("Uhr.bmp"), 0.65, 0.65, DrawClock},
        {QStringLiteral("Datum.bmp"), 0.65, 0.65, DrawCalendar},
        {QStringLiteral("Kunde_kd.bmp"), 1.1, 1.1, DrawCustomer},
        {QStringLiteral("kfz.bmp"), 1.15, 0.95, DrawVehicle},
        {QStringLiteral("Tuev_au.bmp"), 1.2, 1.2, DrawInspectionSeal},
        {QStringLiteral("Bremsentest.bmp"), 1.2, 1.2, DrawBrakeTest},
        {QStringLiteral("Vorderachse.bmp"), 0.75, 0.6, DrawFrontAxle},
        {QStringLiteral("HinterAchse.bmp"), 0.75, 0.6, DrawRearAxle},
        {QStringLiteral("Feststellbremse.bmp"), 0.65, 0.6, DrawParkingBrake},
        {QStringLiteral("Spurtest.bmp"), 1.1, 1.1, DrawToe},
        {QStringLiteral("Reifenprofil.bmp"), 1.1, 1.1, DrawTyreProfile},
        {QStringLiteral("ABS.bmp"), 1.1, 1.1, DrawAbs},
        {QStringLiteral("Fahrwerktest.bmp"), 1.1, 1.1, DrawSuspension},
        {QStringLiteral("check_1.bmp"), 1.1, 1.1, DrawCheckList},
        {QStringLiteral("Kurven_bremse.bmp"), 2.4, 1.2, DrawBrakeCurvesTitle},
        {QStringLiteral("AusdruckVA_HA.bmp"), 2.5, 1.2, DrawBothAxles},
        {QStringLiteral("Ausdruck_VA.bmp"), 2.5, 1.2, DrawFrontAxle},
        {QStringLiteral("Ausdruck_HA.bmp"), 2.5, 1.2, DrawRearAxle},
        {QStringLiteral("Balken_bremse.bmp"), 2.8, 1.5, DrawBrakeBarsTitle},
        {QStringLiteral("Balken.bmp"), 1.1, 1.1, DrawBars},
        {QStringLiteral("Kurven.bmp"), 1.1, 1.1, DrawCurves},
    };
    return catalogue;
}

const std::vector<ArtDensity> &ArtDensities() {
    // Printers above 600 dpi, printers up to 600 dpi, the screen preview.
    static const std::vector<ArtDensity> densities = {
        {QStringLiteral("bmps720"), 720},
        {QStringLiteral("bmps300"), 300},
        {QStringLiteral("bmpsScreen"), 96},
    };
    return densities;
}

QImage RenderPicture(const ArtPicture &picture, int dpi) {
    const double pixPerCm = dpi / 2.54;
    const int w = static_cast<int>(std::lround(picture.width * pixPerCm));
    const int h = static_cast<int>(std::lround(picture.height * pixPerCm));
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(Qt::white);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixPerCm, pixPerCm);
    picture.draw(painter, QRectF(kMargin, kMargin, picture.width - 2 * kMargin,
                                 picture.height - 2 * kMargin));
    painter.end();
    return image;
}

void WriteAllPictures(const QString &root) {
    for (const ArtDensity &density : ArtDensities()) {
        const QString folder = QDir(root).filePath(density.folder);
        if (!QDir().mkpath(folder))
            throw std::runtime_error(("cannot create folder " + folder).toStdString());
        for (const ArtPicture &picture : ArtCatalogue()) {
            const QString path = QDir(folder).filePath(picture.file);
            if (!RenderPicture(picture, density.dpi).save(path, "BMP"))
                throw std::runtime_error(("cannot write " + path).toStdString());
        }
    }
}

} // namespace Art
