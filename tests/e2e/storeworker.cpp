// A workstation in the tests: loads tests and runs the housekeeping delete through the alias
// kovadb of its engine configuration, as the assistant does, so that two of them can work on one
// database at the same moment.
//
//   storeworker --workdir DIR [--start-at MS] load ID...
//   storeworker --workdir DIR [--start-at MS] housekeeping CUTOFF
//   storeworker --workdir DIR [--start-at MS] open
//
// --start-at waits until that moment (milliseconds since the epoch), so that processes started
// one after the other begin their work together. Prints one line per done step; on failure one
// line "storeworker: <the error's own text>" on standard error and exit status 1.
#include "app/readystate.h"
#include "app/reportservice.h"
#include "base/error.h"
#include "store/query.h"
#include "store/testlists.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>

namespace {

void WaitUntil(qint64 moment) {
    const qint64 wait = moment - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(quint64(wait));
}

// Loads each test as picking it in a list does: its vehicle row is created or brought up to date.
void Load(const QString &workDir, const QStringList &ids, QTextStream &out) {
    StartUp startUp;
    startUp.WorkDir = workDir;
    startUp.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    std::unique_ptr<AppState> state = MakeReadyState(startUp);
    std::unique_ptr<KovaDatabase> database = OpenStationDatabase(workDir);
    for (const QString &id : ids) {
        const std::optional<LoadedTestInfo> info = LoadTestById(*state, *database, id.toInt());
        out << "loaded " << id << ' ' << (info ? info->row.Kennzeichen : QString()) << '\n';
    }
}

// The housekeeping's delete: every unprocessed test dated before the cut-off, the date bound.
void Housekeeping(const QString &workDir, const QString &cutOff, QTextStream &out) {
    std::unique_ptr<KovaDatabase> database = OpenStationDatabase(workDir);
    KovaQuery qudel(*database);
    qudel.setSql(
        QStringLiteral("DELETE FROM Messungen WHERE Bearbeitet = :Bearbeitet AND Datum < :CutOff"));
    qudel.bindValue(QStringLiteral(":Bearbeitet"),
                    UnprocessedFilter.section(QLatin1Char('\''), 1, 1));
    qudel.bindValue(QStringLiteral(":CutOff"), cutOff);
    out << "deleted " << qudel.execSql() << '\n';
}

} // namespace

int main(int argc, char **argv) {
    // The ready state draws nothing, but its pictures are images: no window, no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QString workDir = QStringLiteral(".");
    qint64 startAt = 0;
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--workdir"))
            workDir = args.takeFirst();
        else if (option == QLatin1String("--start-at"))
            startAt = args.takeFirst().toLongLong();
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool open = args.size() == 1 && args.first() == QLatin1String("open");
    if (args.size() < 2 && !open) {
        err << "usage: storeworker --workdir DIR [--start-at MS] (load ID... | housekeeping "
               "DATE | open)\n";
        return 2;
    }
    const QString command = args.takeFirst();
    try {
        WaitUntil(startAt);
        if (command == QLatin1String("load"))
            Load(workDir, args, out);
        else if (command == QLatin1String("housekeeping"))
            Housekeeping(workDir, args.first(), out);
        else if (open) {
            OpenStationDatabase(workDir);
            out << "opened\n";
        } else {
            err << "storeworker: unknown command " << command << '\n';
            return 2;
        }
    } catch (const KovaError &error) {
        out.flush();
        err << "storeworker: " << error.text() << '\n';
        return 1;
    }
    return 0;
}
