#include "reports/reportfile.h"

#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "reports/hprint.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <cmath>

namespace {

constexpr double A4WidthCm = 21.0;
constexpr double A4HeightCm = 29.7;

QString NativePath(const QString &path) {
    return QDir::toNativeSeparators(path);
}

void OpenTarget(QSaveFile &file) {
    if (!file.open(QIODevice::WriteOnly))
        throw KovaError(QStringLiteral("Cannot write %1: %2")
                            .arg(NativePath(file.fileName()), file.errorString()));
}

void CommitTarget(QSaveFile &file) {
    if (!file.commit())
        throw KovaError(QStringLiteral("Cannot write %1: %2")
                            .arg(NativePath(file.fileName()), file.errorString()));
}

void WritePng(ReportRenderer &renderer, ReportKind kind, QSaveFile &file, int dpi) {
    const PrinterInfo page{int(std::lround(A4WidthCm / 2.54 * dpi)),
                           int(std::lround(A4HeightCm / 2.54 * dpi)), dpi, dpi};
    QImage image(page.PageWidth, page.PageHeight, QImage::Format_RGB32);
    if (image.isNull())
        throw KovaError(QStringLiteral("No memory for a page of %1 x %2 pixels.")
                            .arg(page.PageWidth)
                            .arg(page.PageHeight));
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, kind, canvas, page);
    }
    if (!image.save(&file, "PNG"))
        throw KovaError(QStringLiteral("Cannot write %1: %2")
                            .arg(NativePath(file.fileName()), file.errorString()));
}

void WritePdf(ReportRenderer &renderer, ReportKind kind, QSaveFile &file, int dpi,
              const QString &title) {
    QPdfWriter writer(&file);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KOVA Assistant 6.4"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw KovaError(
            QStringLiteral("Cannot start the PDF document %1.").arg(NativePath(file.fileName())));
    const PrinterInfo page{writer.width(), writer.height(), writer.logicalDpiX(),
                           writer.logicalDpiY()};
    try {
        PainterCanvas canvas(painter);
        renderer.RenderReport(false, 0, kind, canvas, page);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw KovaError(
            QStringLiteral("Cannot finish the PDF document %1.").arg(NativePath(file.fileName())));
}

} // namespace

QString PrintJobTitle(const QString &registration) {
    const QString trimmed = registration.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("KOVA Test") : trimmed;
}

void WriteReportFile(ReportRenderer &renderer, ReportKind kind, const QString &path,
                     ReportFileFormat format, int dpi, const QString &title) {
    if (dpi < ReportFileDpiMin || dpi > ReportFileDpiMax)
        throw KovaError(QStringLiteral("A report is rendered at %1 to %2 dpi, not %3.")
                            .arg(ReportFileDpiMin)
                            .arg(ReportFileDpiMax)
                            .arg(dpi));
    // The document goes to a temporary file beside the target and replaces it only when whole.
    QSaveFile file(path);
    OpenTarget(file);
    try {
        if (format == ReportFileFormat::Png)
            WritePng(renderer, kind, file, dpi);
        else
            WritePdf(renderer, kind, file, dpi, title);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    CommitTarget(file);
}
