#include "statsfixture.h"

#include "historyfixture.h"
#include "store/dataset.h"

QDateTime StatsAt(int month, int day, int hour, int minute) {
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// The station of the tests. March 2026 is the period; 1 March is a Sunday.
//   A 1 (VW):    20.02. failed (front 40 %); 02.03. passed, its re-test after 10 days
//   B 2 (VW):    05.03. 08:00 failed (front 40 %); 05.03. 16:00 passed, re-test the same day;
//                02.04. passed: a re-test, but after the period
//   C 3 (Opel):  10.03. no brake sections; 31.03. 23:00 weight unreadable, re-test after 21 days
//   D 4 (none):  15.03. failed: front 40 %, no weight (so no deceleration judged); 20.04. passed
//   E 5 (Opel):  18.02. 12:00 passed; 20.03. 12:01 failed (9420 kg: both decelerations short),
//                30 days and a minute later: no re-test
//   F 6 (Skoda): 28.02. 14:00 passed; 30.03. 14:00 failed (front 40 %), exactly 30 days: a re-test
//   A 1 also on 01.01., long before.
void StoreStation(KovaDatabase &database) {
    const QByteArray pass = RealisticPrintData();
    const QByteArray front = RealisticPrintData(60);
    const QByteArray noBrakes = pass.left(pass.indexOf("$00"));
    const QByteArray unreadable = QByteArray(pass).replace(" KG", " XG");
    const QByteArray frontNoWeight = QByteArray(front).replace("GESAMTGEWICHT", "GESAMTXXXXXXX");
    const QByteArray heavy = QByteArray(pass).replace("    1420 KG", "    9420 KG");
    const struct {
        const char *plate;
        QDateTime at;
        QByteArray print;
    } tests[] = {
        {"A 1", StatsAt(1, 1, 9), pass},
        {"A 1", StatsAt(2, 20, 10), front},
        {"A 1", StatsAt(3, 2, 9), pass},
        {"B 2", StatsAt(3, 5, 8), front},
        {"B 2", StatsAt(3, 5, 16), pass},
        {"B 2", StatsAt(4, 2, 10), pass},
        {"C 3", StatsAt(3, 10, 12), noBrakes},
        {"C 3", StatsAt(3, 31, 23), unreadable},
        {"D 4", StatsAt(3, 15, 10), frontNoWeight},
        {"D 4", StatsAt(4, 20, 10), pass},
        {"E 5", StatsAt(2, 18, 12), pass},
        {"E 5", StatsAt(3, 20, 12, 1), heavy},
        {"F 6", StatsAt(2, 28, 14), pass},
        {"F 6", StatsAt(3, 30, 14), front},
    };
    for (const auto &test : tests)
        StoreHistoryTest(database, QLatin1String(test.plate), test.at, QStringLiteral("j"),
                         test.print);
    KovaTable kfz(database, KfzTable());
    kfz.open();
    for (const auto &[plate, make] : {std::pair{"A 1", "VW"},
                                      {"B 2", "VW"},
                                      {"C 3", "Opel"},
                                      {"E 5", "Opel"},
                                      {"F 6", "Skoda"}}) {
        kfz.append();
        kfz.setField(QStringLiteral("Kennzeichen"), QLatin1String(plate));
        kfz.setField(QStringLiteral("Fabrikat"), QLatin1String(make));
        kfz.post();
    }
}
