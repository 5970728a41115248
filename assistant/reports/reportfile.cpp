#include "reports/reportfile.h"

#include "base/error.h"
#include "canvas/paintercanvas.h"
#include "reports/hprint.h"
#include "reports/reporttarget.h"
#include "settings/say.h"

#include <QBuffer>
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

[[noreturn]] void CannotWrite(const QString &path, const Said &reason) {
    throw KovaError(Say(txtCannotWrite, NativePath(path), reason));
}

// The page as PNG bytes. Encoded in memory, so that only the writing of the file can fail for
// want of room, and then with the system's reason.
QByteArray RenderPng(const PageDrawing &draw, int dpi, const QString &path) {
    const PrinterInfo page{int(std::lround(A4WidthCm / 2.54 * dpi)),
                           int(std::lround(A4HeightCm / 2.54 * dpi)), dpi, dpi};
    QImage image(page.PageWidth, page.PageHeight, QImage::Format_RGB32);
    if (image.isNull())
        throw KovaError(Say(txtNoMemoryForPage, page.PageWidth, page.PageHeight));
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        draw(canvas, page);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        CannotWrite(path, Say(txtPngNotEncoded));
    return png;
}

// The document as PDF bytes, made in memory for the same reason as the PNG: the PDF writer does
// not notice a write that fails, and would leave a file cut short.
QByteArray RenderPdf(const PageDrawing &draw, int dpi, const QString &title, const QString &path) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("KOVA Assistant 6.4"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw KovaError(Say(txtPdfNotStarted, NativePath(path)));
    const PrinterInfo page = PrintablePage(writer);
    try {
        PainterCanvas canvas(painter);
        draw(canvas, page);
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw KovaError(Say(txtPdfNotFinished, NativePath(path)));
    return pdf;
}

// Writes every byte or throws with the system's reason. Unbuffered, a write that runs out of
// room comes back short; the next one fails and says why ("No space left on device").
void WriteAll(QSaveFile &file, const QByteArray &bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            CannotWrite(file.fileName(), file.errorString());
        done += written;
    }
}

} // namespace

QString PrintJobTitle(const QString &registration) {
    const QString trimmed = registration.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("KOVA Test") : trimmed;
}

namespace {

void CheckDpi(int dpi) {
    if (dpi < ReportFileDpiMin || dpi > ReportFileDpiMax)
        throw KovaError(Say(txtDpiOutOfRange, ReportFileDpiMin, ReportFileDpiMax, dpi));
}

PageDrawing DrawingOf(ReportRenderer &renderer, ReportKind kind) {
    return [&renderer, kind](ReportCanvas &canvas, const PrinterInfo &page) {
        renderer.RenderReport(false, 0, kind, canvas, page);
    };
}

} // namespace

QByteArray RenderReportDocument(ReportRenderer &renderer, ReportKind kind, ReportFileFormat format,
                                int dpi, const QString &title, const QString &name) {
    CheckDpi(dpi);
    const PageDrawing draw = DrawingOf(renderer, kind);
    return format == ReportFileFormat::Png ? RenderPng(draw, dpi, name)
                                           : RenderPdf(draw, dpi, title, name);
}

void WriteReportFile(ReportRenderer &renderer, ReportKind kind, const QString &path,
                     ReportFileFormat format, int dpi, const QString &title,
                     const QStringList &protectedFiles) {
    WritePageFile(DrawingOf(renderer, kind), path, format, dpi, title, protectedFiles);
}

void WritePageFile(const PageDrawing &draw, const QString &path, ReportFileFormat format, int dpi,
                   const QString &title, const QStringList &protectedFiles) {
    CheckDpi(dpi);
    CheckReportTarget(path, protectedFiles);
    const QByteArray document = format == ReportFileFormat::Png ? RenderPng(draw, dpi, path)
                                                                : RenderPdf(draw, dpi, title, path);
    // The document goes to a temporary file beside the target and replaces it only when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        CannotWrite(path, file.errorString());
    try {
        WriteAll(file, document);
        // Once more right before the target is replaced: drawing took a while.
        CheckReportTarget(path, protectedFiles);
    } catch (...) {
        file.cancelWriting();
        throw;
    }
    if (!file.commit())
        CannotWrite(path, file.errorString());
}
