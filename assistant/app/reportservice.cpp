/*
 * Renders an evaluated test's report into a file or an in-memory document, with the job's curves,
 * smoothed when a test is selected. Also turns a registration into a PDF file name.
 */
#include "app/reportservice.h"

#include "app/appstate.h"
#include "evaluation/evaluate.h"

#include <QRegularExpression>

void WriteReport(const AppState &state, const EvaluatedTest &evaluated, const ReportFileJob &job) {
    ReportRenderer renderer(state, state, evaluated);
    renderer.Curves = job.curves;
    renderer.SmoothCurves = state.TestSelected;
    WriteReportFile(renderer, job.kind, job.path, job.format, job.dpi, job.title,
                    job.protectedFiles);
}

QByteArray ReportDocument(const AppState &state, const EvaluatedTest &evaluated,
                          const ReportFileJob &job) {
    ReportRenderer renderer(state, state, evaluated);
    renderer.Curves = job.curves;
    renderer.SmoothCurves = state.TestSelected;
    return RenderReportDocument(renderer, job.kind, job.format, job.dpi, job.title, job.title);
}

QString PdfFileName(const QString &registration) {
    // Control characters and characters Windows forbids in file names become '-', e.g. "X/Y"
    // becomes "X-Y".
    static const QString forbidden = QStringLiteral("/\\*?:<>|\"");
    QString name = PrintJobTitle(registration);
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            c = QLatin1Char('-');
    // Dots and whitespace are trimmed at both ends, e.g. " .X. " becomes "X".
    const auto trimmable = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && trimmable(name[begin]))
        ++begin;
    while (end > begin && trimmable(name[end - 1]))
        --end;
    name = name.mid(begin, end - begin);
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9]|LPT[0-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // A reserved device name, with or without an extension (e.g. "nul.txt"), is prefixed so the
    // file can be created.
    if (device.match(name).hasMatch())
        name.prepend(QStringLiteral("KOVA "));
    // A name left empty falls back to the title of an empty registration.
    if (name.isEmpty())
        name = PrintJobTitle(QString());
    return name + QStringLiteral(".pdf");
}
