/*
 * Prepares the realistic test of the fixtures for report tests. The print-data helpers split the
 * text into lines without their CR, edit them, and join them again with CRLF after every line;
 * LastBrakeLine finds the last data line of a brake section for WithBrakeDifferences.
 * LoadRealisticTest stores the test and a vehicle row with the same registration in a database
 * inside a temporary folder, loads the test into a fresh state through LoadTest, and then sets the
 * company lines and employee text 2 according to OfficeTexts.
 */
#include "realistictest.h"

#include "decode/loadtest.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/schema.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

QString Fixture(const char *name) {
    return SourceDir() + QStringLiteral("/tests/fixtures/") + QLatin1String(name);
}

// Drops the empty piece after a final newline and the CR at each line end, so lines compare equal
// to markers whether the text used LF or CRLF.
QList<QByteArray> Lines(const QByteArray &text) {
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

// Puts CRLF after every line, the last one too, so the result ends in CRLF even when the input
// used bare LF.
QByteArray Joined(const QList<QByteArray> &lines) {
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// The index of the last data line of a brake section (the line before its blank terminator).
int LastBrakeLine(const QList<QByteArray> &lines, const QByteArray &marker) {
    // The marker must match a whole line exactly, blanks included; a missing section throws
    // instead of editing the wrong line.
    const int start = int(lines.indexOf(marker));
    if (start < 0)
        throw std::runtime_error("no brake section " + marker.toStdString());
    // Skips the marker line and the one after it, then moves on while the next line is neither
    // blank nor the start of a "$" section, so i stops on the last line before such a break.
    int i = start + 2;
    while (i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty() &&
           !lines[i + 1].startsWith('$'))
        ++i;
    return i;
}

} // namespace

QByteArray RealisticPrintData() {
    return ReadFileBytes(Fixture("realistic-printdata.txt"));
}

QByteArray WithAbsStation(QByteArray printData) {
    QList<QByteArray> lines = Lines(printData);
    // Matched as the exact padded line; each ABS line is inserted one place further on, so the
    // four keep their order and all stand before the brake start.
    const int brakeStart = int(lines.indexOf(" BREMSSTART     "));
    if (brakeStart < 0)
        throw std::runtime_error("no brake start in the print data");
    const QByteArray abs[] = {"ABS-DIAGNOSE    ", "VL      6,2     ", "VR      6,1     ",
                              "                "};
    for (int k = 0; k < 4; ++k)
        lines.insert(brakeStart + k, abs[k]);
    return Joined(lines);
}

QByteArray WithBrakeDifferences(QByteArray printData, int front, int rear, int parking) {
    QList<QByteArray> lines = Lines(printData);
    // The last run of digits on the line plus any trailing blanks; static, so it is compiled once.
    static const QRegularExpression lastNumber(QStringLiteral("(\\d+)(\\s*)$"));
    for (const auto &[marker, percent] : {std::pair{QByteArray("$00"), front},
                                          {QByteArray("$01"), rear},
                                          {QByteArray("$10"), parking}}) {
        QByteArray &line = lines[LastBrakeLine(lines, marker)];
        // The line's first word is taken as the left force; with left 2950 and 20 per cent, right
        // is 2950 × 80 / 100 = 2360, rounded down by integer division.
        const int left = line.trimmed().split(' ').first().toInt();
        const QString right = QString::number(left * (100 - percent) / 100);
        const QRegularExpressionMatch match = lastNumber.match(QString::fromLatin1(line));
        // The right force keeps its column: the weaker force has no more digits than before.
        const int width = int(match.capturedLength(1));
        QString text = QString::fromLatin1(line);
        // Right-justified to the old width so the right force ends in the same column.
        text.replace(int(match.capturedStart(1)), width, right.rightJustified(width));
        line = text.toLatin1();
    }
    return Joined(lines);
}

std::unique_ptr<AppState> LoadRealisticTest(int languageIndex, const QByteArray &printData,
                                            OfficeTexts office,
                                            const std::optional<LanguageTable> &table) {
    // EU variant unless a language table is given; its third language then chooses the variant
    // through deriveCountryVariant.
    auto state = MakeTestState(CountryVariant::EU, languageIndex);
    if (table) {
        state->languageTable = *table;
        state->deriveCountryVariant();
    }
    state->settings.PlateCount = 2;
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    // The database and its temporary folder last only until return, so everything the state needs
    // must be loaded by LoadTest before then.
    KovaDatabase database(dir.path());
    KovaTable taMessungen(database, MessungenTable());
    KovaTable taKFZ(database, KfzTable());
    KovaQuery quKFZ(database);
    taMessungen.open();
    taKFZ.open();
    taMessungen.append();
    const std::pair<const char *, QVariant> test[] = {
        {"Kennzeichen", QStringLiteral("RO-MS 412")},
        {"Datum", QDate(2026, 12, 15)},
        {"Uhrzeit", QTime(14, 5, 33)},
        {"AuftragsNr", QStringLiteral("4711")},
        {"Km", 123456},
        {"HU", QStringLiteral("06.2027")},
        {"AU", QStringLiteral("06.2027")},
        {"Bearbeitet", QStringLiteral("n")},
        {"Druckdaten", printData},
        {"Grafikdaten", ReadFileBytes(Fixture("realistic-curvedata.txt"))}};
    for (const auto &[name, value] : test)
        taMessungen.setField(QLatin1String(name), value);
    taMessungen.post();
    // Read after post: the Id the table gave the appended row, used to find it again.
    const int32_t id = taMessungen.fieldInt(QStringLiteral("Id"));
    taKFZ.append();
    const std::pair<const char *, QVariant> vehicle[] = {
        {"Kennzeichen", QStringLiteral("RO-MS 412")},
        {"Fabrikat", QStringLiteral("Volkswagen")},
        {"Modell", QStringLiteral("Golf VII 1.6 TDI")},
        {"F_id", QStringLiteral("WVWZZZAUZFW123456")},
        {"Name", QStringLiteral("Schneider")},
        {"Vorname", QStringLiteral("Maria")},
        {"Strasse", QStringLiteral("Am Anger 5")},
        {"Plz", QStringLiteral("83022")},
        {"Ort", QStringLiteral("Rosenheim")},
        {"Telefon", QStringLiteral("08031 123456")},
        {"Inspektion", QStringLiteral("03.2027")}};
    for (const auto &[name, value] : vehicle)
        taKFZ.setField(QLatin1String(name), value);
    taKFZ.post();
    // Positions the tests table on the stored row before the tables and the Id are handed to
    // LoadTest.
    if (!taMessungen.findKey(id))
        throw std::runtime_error("the stored test is missing");
    TestTables tables{taMessungen, taKFZ, quKFZ};
    LoadTest(*state, *state, tables, id);

    if (office == OfficeTexts::Usual) {
        state->CompanyLines = {QStringLiteral("Autohaus Berger GmbH"),
                               QStringLiteral("Industriestraße 12"),
                               QStringLiteral("83022 Rosenheim"),
                               QStringLiteral("Kfz-Meisterbetrieb"),
                               QStringLiteral("Tel. 08031 40 77-0"),
                               QStringLiteral("Fax 08031 40 77-99"),
                               QStringLiteral("service@autohaus-berger.de"),
                               QStringLiteral("www.autohaus-berger.de")};
        state->EmployeeTexts[2] = QStringLiteral(
            "Geprüft von Michael Huber, Kfz-Meister - vielen Dank für Ihren Besuch!");
    } else {
        // Each of the eight company lines is 49 characters: 48 fixed characters plus its line
        // number 1 to 8.
        for (int line = 0; line < 8; ++line)
            state->CompanyLines[line] =
                QStringLiteral("Karosserie- und Fahrzeugbau Müller-Lüdenscheids %1").arg(line + 1);
        state->EmployeeTexts[2] = QStringLiteral(
            "Geprüft und freigegeben von Michael Huber, Kfz-Meister - Danke für Ihren Besuch!!");
    }
    return state;
}
