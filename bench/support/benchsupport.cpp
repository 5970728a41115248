#include "benchsupport.h"

#include "app/readystate.h"
#include "decode/decodingsequence.h"
#include "decode/sectiondecoders.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

QByteArray BenchFixture(const char *name) {
    QFile file(QStringLiteral(KOVA_SOURCE_DIR "/tests/fixtures/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

std::unique_ptr<AppState> RealisticCarTest() {
    StartUp startUp;
    startUp.ReadFiles = false;
    startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    auto state = MakeReadyState(startUp);
    state->settings.PlateCount = 2;
    ResetDecodedTest(*state, *state);
    ClearNumericTables(*state);
    RunDecodingSequence(*state, *state, LineText::FromBlob(BenchFixture("realistic-printdata.txt")),
                        LineText::FromBlob(BenchFixture("realistic-curvedata.txt")),
                        DecodingRun::Load);
    state->decoded.HeaderPlate = QStringLiteral("Kennzeichen  : RO-MS 412");
    return state;
}

BenchDatabase::BenchDatabase(const std::vector<BulkRows> &tables) {
    database = std::make_unique<KovaDatabase>(dir.path());
    QSqlDatabase db = database->connection();
    db.transaction();
    for (const BulkRows &rows : tables) {
        QSqlQuery insert(db);
        QStringList marks;
        for (int c = 0; c < rows.columns.size(); ++c)
            marks << QStringLiteral("?");
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(rows.table, rows.columns.join(QStringLiteral(", ")),
                                marks.join(QStringLiteral(", "))));
        for (int i = 0; i < rows.count; ++i) {
            const QVariantList values = rows.row(i);
            for (int v = 0; v < values.size(); ++v)
                insert.bindValue(v, values[v]);
            if (!insert.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
                std::exit(1);
            }
        }
    }
    db.commit();
}
