// A report rendered as printed (not as preview) into a file: an A4 PNG page or a PDF document.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class ReportCanvas;
class ReportRenderer;
struct PrinterInfo;
enum class ReportKind;

enum class ReportFileFormat { Png, Pdf };

// Resolutions a report file may be rendered at (dots per inch).
constexpr int ReportFileDpiMin = 72;
constexpr int ReportFileDpiMax = 1200;

// The title of a print job: the vehicle's registration number, or "KOVA Test" when it is empty
// after trimming.
QString PrintJobTitle(const QString &registration);

// The report kind rendered onto one A4 page at dpi, as the bytes of a PNG on a white background
// or of a PDF document with the title; nothing is written. name is how errors call the document.
QByteArray RenderReportDocument(ReportRenderer &renderer, ReportKind kind, ReportFileFormat format,
                                int dpi, const QString &title, const QString &name);

// Renders the report kind onto one A4 page at dpi and writes it to path: a PNG on a white
// background, or a PDF with the title. Nothing is written unless the whole report was drawn: on a
// failure (a missing picture, an unwritable folder, a full disk) the error is thrown with the
// system's reason and a file already at path stays as it was. Only a regular file is written:
// a device, FIFO or folder at path, or one of protectedFiles (the database in use), is refused
// before anything is drawn.
void WriteReportFile(ReportRenderer &renderer, ReportKind kind, const QString &path,
                     ReportFileFormat format, int dpi, const QString &title,
                     const QStringList &protectedFiles = {});

// Draws one page as printed onto the canvas of a page of this size.
using PageDrawing = std::function<void(ReportCanvas &canvas, const PrinterInfo &page)>;
// WriteReportFile for any page: the drawing onto one A4 page, with the same checks and the same
// care that nothing half-written is left.
void WritePageFile(const PageDrawing &draw, const QString &path, ReportFileFormat format, int dpi,
                   const QString &title, const QStringList &protectedFiles = {});
