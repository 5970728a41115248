// Four stored tests and what kovactl list prints of them.
#include "listfixture.h"

#include "store/database.h"
#include "store/dataset.h"

#include <QDate>
#include <QTime>
#include <QVariant>

// Both tables are opened first. The four rows share date, time, order and HU, and differ in plate,
// Bearbeitet and km.
void StoreListRows(KovaDatabase &database) {
    KovaTable messungen(database, MessungenTable());
    KovaTable kfz(database, KfzTable());
    messungen.open();
    kfz.open();
    struct Row {
        const char *kennzeichen;
        const char *bearbeitet;
        QVariant km;
    };
    for (const Row &row :
         {Row{"A-1", "n", 1234.5}, Row{"B-2", "j", 99}, Row{"C-3", "n", {}}, Row{"D-4", "j", 7}}) {
        messungen.append();
        messungen.setField(QStringLiteral("Kennzeichen"), QString::fromLatin1(row.kennzeichen));
        messungen.setField(QStringLiteral("Bearbeitet"), QString::fromLatin1(row.bearbeitet));
        messungen.setField(QStringLiteral("Datum"), QDate(2026, 12, 15));
        messungen.setField(QStringLiteral("Uhrzeit"), QTime(14, 5, 33));
        // The order keeps its trailing blanks, and the expected lines show them unchanged.
        messungen.setField(QStringLiteral("AuftragsNr"), QStringLiteral("4711    "));
        messungen.setField(QStringLiteral("Km"), row.km);
        messungen.setField(QStringLiteral("HU"), QStringLiteral("06.2027"));
        messungen.post();
    }
    kfz.append(); // only B-2 has a vehicle row, so D-4 is not in the archive
    kfz.setField(QStringLiteral("Kennzeichen"), QStringLiteral("B-2"));
    kfz.post();
}

// Plain list shows the unprocessed rows A-1 and C-3 (Ids 1 and 3). --archive shows only B-2 (Id
// 2), the filed row that has a vehicle row. The km 1234.5 prints as "1234,5".
std::vector<ListCase> ListRowsCases() {
    return {
        {{QStringLiteral("list")},
         QStringLiteral("1\tA-1\t2026-12-15\t14:05:33\t4711    \t1234,5\t06.2027\t\n"
                        "3\tC-3\t2026-12-15\t14:05:33\t4711    \t\t06.2027\t\n")},
        {{QStringLiteral("list"), QStringLiteral("--archive")},
         QStringLiteral("2\tB-2\t2026-12-15\t14:05:33\t4711    \t99\t06.2027\t\n")},
    };
}
