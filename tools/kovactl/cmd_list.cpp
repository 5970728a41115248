// kovactl list: the unprocessed tests or the archive, one tab-separated line per test.
#include "kovactl.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/testlists.h"

namespace {

const QStringList ListedFields = {
    QStringLiteral("Id"),      QStringLiteral("Kennzeichen"), QStringLiteral("Datum"),
    QStringLiteral("Uhrzeit"), QStringLiteral("AuftragsNr"),  QStringLiteral("Km"),
    QStringLiteral("HU"),      QStringLiteral("AU"),
};

template <typename Rows> void PrintRows(Rows &rows) {
    for (; !rows.eof() && !rows.isEmpty(); rows.next()) {
        QStringList values;
        for (const QString &field : ListedFields)
            values << rows.fieldText(field);
        PrintLine(values.join(QLatin1Char('\t')));
    }
}

int RunList(KovactlContext &context, const QStringList &args) {
    bool archive = false;
    for (const QString &arg : args) {
        if (arg != QLatin1String("--archive"))
            throw UsageError(QStringLiteral("unexpected argument %1").arg(arg).toStdString());
        archive = true;
    }
    KovaDatabase &database = context.openDatabase();
    if (archive) {
        KovaQuery quMessKfz(database);
        quMessKfz.setSql(ArchiveSql(false));
        quMessKfz.bindValue(QStringLiteral(":Bearbeitet"), FiledMark);
        quMessKfz.open();
        PrintRows(quMessKfz);
    } else {
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.setFilter(UnprocessedFilter);
        taMessungen.setFiltered(true);
        taMessungen.open();
        PrintRows(taMessungen);
    }
    return 0;
}

const KovactlRegistration registration({
    "list",
    "list [--archive]",
    "list the unprocessed tests, or the archive",
    &RunList,
});

} // namespace
