/*
 * Keeps one test current, and provides functions that look a stored test up by Id in the
 * measurements table. load and decodeAgain first decode the test into the shared AppState, then
 * run Evaluate over that same state, so the evaluation always follows the decoded data. Each free
 * function opens its own table objects and finds the Id itself. Id 0 or an Id with no row gives
 * false or throws, before anything in the state changes.
 */
#include "app/currenttest.h"

#include "app/appstate.h"
#include "base/codepage.h"
#include "base/error.h"
#include "decode/linetext.h"
#include "decode/loadtest.h"
#include "settings/say.h"
#include "store/dataset.h"
#include "store/query.h"
#include "store/schema.h"

#include <QDir>
#include <QSaveFile>

CurrentTest::CurrentTest(AppState &state, KovaDatabase &database)
    : m_state(state), m_database(database) {}

std::optional<LoadedTestInfo> CurrentTest::load(int32_t id) {
    std::optional<LoadedTestInfo> info = LoadTestById(m_state, m_database, id);
    if (!info)
        return info;
    // The members are set only after a successful load, so a missing Id keeps Id, registration,
    // labels and evaluation of the previous test together.
    m_id = id;
    m_registration = info->row.Kennzeichen;
    m_labels = info->labels;
    m_evaluated = Evaluate(m_state, m_state);
    return info;
}

bool CurrentTest::decodeAgain() {
    if (!DecodeTestAgain(m_state, m_database, m_id))
        return false;
    m_evaluated = Evaluate(m_state, m_state);
    return true;
}

bool DecodeTestAgain(AppState &state, KovaDatabase &database, int32_t id) {
    KovaTable taMessungen(database, MessungenTable());
    taMessungen.open();
    // Id 0 is refused before the lookup, since 0 is what CurrentTest holds before any load.
    if (id == 0 || !taMessungen.findKey(id))
        return false;
    DecodeTest(state, state, taMessungen);
    return true;
}

bool RefillHeaderLines(AppState &state, KovaDatabase &database, int32_t id) {
    KovaTable taMessungen(database, MessungenTable());
    KovaTable taKFZ(database, KfzTable());
    KovaQuery quKFZ(database);
    taMessungen.open();
    taKFZ.open();
    if (id == 0 || !taMessungen.findKey(id))
        return false;
    const QString registration = taMessungen.fieldText(QStringLiteral("Kennzeichen")).trimmed();
    // A vehicle that is not in the table leaves the vehicle table where it stood; the header
    // lines then take the test's own values.
    taKFZ.findKey(registration);
    TestTables tables{taMessungen, taKFZ, quKFZ};
    FillHeaderLines(state, state, tables, registration);
    return true;
}

void WritePrintDataFile(KovaDatabase &database, int32_t id, const QString &path) {
    KovaTable taMessungen(database, MessungenTable());
    taMessungen.open();
    if (id == 0 || !taMessungen.findKey(id))
        throw KovaError(Say(txtNoTestForPrintData, id));
    const LineText lines = LineText::FromBlob(taMessungen.fieldBytes(QStringLiteral("Druckdaten")));
    QByteArray bytes;
    // Two stored lines A and B give "A\r\nB\r\n": each line is converted to Windows-1252 and ended
    // by CR LF, the last one too.
    for (int i = 0; i < lines.Count(); ++i)
        bytes += ToCp1252(lines.Line(i)) + "\r\n";
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit replaces path only after all bytes were
    // written. A short write or failed open leaves any old file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw KovaError(Say(txtCannotWrite, shown, file.errorString()));
}
