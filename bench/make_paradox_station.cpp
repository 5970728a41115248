// Writes an old station's Paradox tables for the import benchmark: N copies of the realistic test
// (its print and curve data as blobs), one vehicle per ten tests, 100 employee lines.
//   make_paradox_station N DIR
#include "../tests/paradox/paradoxfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly two arguments are needed after the program name; anything else prints the usage line
    // and exits with status 2.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_paradox_station N DIR\n");
        return 2;
    }
    // A non-numeric N reads as 0, which writes no tests and a single vehicle, "B-KV 0".
    const int count = args[1].toInt();
    const QString dir = args[2];
    QDir().mkpath(dir);
    auto read = [](const QString &name) {
        QFile file(QStringLiteral(KOVA_SOURCE_DIR "/tests/fixtures/") + name);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray print = read(QStringLiteral("realistic-printdata.txt"));
    const QByteArray curves = read(QStringLiteral("realistic-curvedata.txt"));
    std::vector<PxRow> rows;
    rows.reserve(size_t(count));
    // Each test gets plate "B-KV i/10", so tests 10 to 19 share "B-KV 1". The dates cycle over
    // 3000 days from 2015-01-01, the times run from 8:00 up to 16:19:59, and Km is 1000 + i.
    for (int i = 1; i <= count; ++i)
        rows.push_back({PxCell::num(i), PxCell::text("B-KV " + QByteArray::number(i / 10)),
                        PxCell::day(QDate(2015, 1, 1).addDays(i % 3000)),
                        PxCell::clock(QTime(8, 0).addSecs(i % 30000)), PxCell::text("4711"),
                        PxCell::num(1000 + i), PxCell::text("06.2027"), PxCell::text("j"),
                        PxCell::text("06.2027"), PxCell::text(print), PxCell::text(curves)});
    // The column list is in the same order as the cells in each row, with the two texts as the two
    // Blob columns.
    WriteParadoxTable(dir + QStringLiteral("/Messungen.db"),
                      {{"Id", PxType::AutoInc, 4},
                       {"Kennzeichen", PxType::Alpha, 20},
                       {"Datum", PxType::Date, 4},
                       {"Uhrzeit", PxType::Time, 4},
                       {"AuftragsNr", PxType::Alpha, 20},
                       {"Km", PxType::Number, 8},
                       {"HU", PxType::Alpha, 7},
                       {"Bearbeitet", PxType::Alpha, 1},
                       {"AU", PxType::Alpha, 7},
                       {"Druckdaten", PxType::Blob, 10},
                       {"Grafikdaten", PxType::Blob, 10}},
                      rows, 1252, QStringLiteral("Messungen.MB"));
    // The vector is reused for the next table.
    rows.clear();
    // Covers every plate the tests use, B-KV 0 up to B-KV count/10. For count = 25 that gives
    // three vehicles.
    for (int i = 0; i <= count / 10; ++i)
        rows.push_back({PxCell::text("B-KV " + QByteArray::number(i)), PxCell::text("Kunde")});
    WriteParadoxTable(dir + QStringLiteral("/Kfz.DB"),
                      {{"Kennzeichen", PxType::Alpha, 20}, {"Name", PxType::Alpha, 40}}, rows);
    rows.clear();
    // The employee table has one Alpha column of 81 with a hundred numbered lines.
    for (int i = 1; i <= 100; ++i)
        rows.push_back({PxCell::text("Mitarbeiter " + QByteArray::number(i))});
    WriteParadoxTable(dir + QStringLiteral("/Mitarbeiter.DB"), {{"Text", PxType::Alpha, 81}}, rows);
    return 0;
}
