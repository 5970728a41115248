#include "app/reportservice.h"

#include "app/appstate.h"
#include "evaluation/evaluate.h"
#include "store/Mitarbeiter.h"
#include "store/dataset.h"
#include "store/engineconfig.h"
#include "store/journalverify.h"
#include "store/query.h"

#include <QRegularExpression>

std::unique_ptr<KovaDatabase> OpenStationDatabase(const QString &workDir, DatabaseAccess access,
                                                  const TakeOverProgress &progress) {
    return KovaDatabase::OpenAlias(workDir, EngineConfig::DefaultFilePath(), KovaAliasName, access,
                                   progress);
}

void LoadEmployeeLines(AppState &state, KovaDatabase &database) {
    KovaTable taMitarbeiter(database, MitarbeiterTable());
    LoadEmployeeTexts(state, taMitarbeiter);
}

std::optional<LoadedTestInfo> LoadTestById(AppState &state, KovaDatabase &database, int32_t id) {
    KovaTable taMessungen(database, MessungenTable());
    KovaTable taKFZ(database, KfzTable());
    KovaQuery quKFZ(database);
    taMessungen.open();
    taKFZ.open();
    // Loading keeps the current row for an unknown Id; showing another test would mislead.
    if (!taMessungen.findKey(id))
        return std::nullopt;
    TestTables tables{taMessungen, taKFZ, quKFZ};
    LoadedTestInfo info;
    info.labels = LoadTest(state, state, tables, id, &info.decodeError);
    state.VerificationCode =
        state.PrintVerificationCode ? TestVerificationCode(database, id) : QString();
    StoredTestRow &row = info.row;
    row.Id = taMessungen.fieldInt(QStringLiteral("Id"));
    row.Kennzeichen = taMessungen.fieldText(QStringLiteral("Kennzeichen"));
    row.Datum = taMessungen.fieldDate(QStringLiteral("Datum"));
    row.Uhrzeit = taMessungen.fieldTime(QStringLiteral("Uhrzeit"));
    row.AuftragsNr = taMessungen.fieldText(QStringLiteral("AuftragsNr"));
    row.KmText = taMessungen.fieldText(QStringLiteral("Km"));
    if (!row.KmText.trimmed().isEmpty())
        row.Km = taMessungen.fieldDouble(QStringLiteral("Km"));
    row.HU = taMessungen.fieldText(QStringLiteral("HU"));
    row.AU = taMessungen.fieldText(QStringLiteral("AU"));
    row.Bearbeitet = taMessungen.fieldText(QStringLiteral("Bearbeitet"));
    return info;
}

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
    static const QString forbidden = QStringLiteral("/\\*?:<>|\"");
    QString name = PrintJobTitle(registration);
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control || forbidden.contains(c))
            c = QLatin1Char('-');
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
    if (device.match(name).hasMatch())
        name.prepend(QStringLiteral("KOVA "));
    if (name.isEmpty())
        name = PrintJobTitle(QString());
    return name + QStringLiteral(".pdf");
}
