// The files a station reads at start-up, each on its own: one that cannot be read is said once,
// not once per reading, and the other ones are still read; the company dialog never writes over an
// address file that could not be read. A read-only database of an earlier release opens without
// the index it lacks, and the window says so once.
#include "Firma.h"
#include "Grundeinstellung.h"
#include "app/pagedlistmodel.h"
#include "base/codepage.h"
#include "rawsqlite.h"
#include "station.h"
#include "store/database.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {

// A good "Params.ini" whose first line is this name.
QByteArray CompanyFile(const QString &name) {
    QByteArray bytes(7968, '\0');
    bytes.replace(0, ToCp1252(name).size(), ToCp1252(name));
    return bytes;
}

const QString CompanyName = QStringLiteral("Prüfstelle Nord");

void SaveCompany(TestStation &station, int line, const QString &text) {
    TfoFirma &dialog = *station.windows->foFirma;
    station.assi().findChild<QAction *>("Firmenanschrift1")->trigger();
    dialog.edit(line)->setText(text);
    QTest::mouseClick(dialog.findChild<QPushButton *>("Button1"), Qt::LeftButton);
}

// Which of the two files a station reads at start are cut short; the others are good.
struct BrokenFiles {
    const char *name;
    bool settings;
    bool company;
};

void PrintTo(const BrokenFiles &c, std::ostream *os) {
    *os << c.name;
}

const BrokenFiles BrokenFileCases[] = {
    {"ShortSettingsFile", true, false},
    {"ShortCompanyFile", false, true},
    {"BothShort", true, true},
};

class BrokenStartFiles : public testing::TestWithParam<BrokenFiles> {};

} // namespace

TEST_P(BrokenStartFiles, EachIsSaidOnceTheOthersAreReadAndNoGoodLineIsWrittenOver) {
    const BrokenFiles &c = GetParam();
    TestStation station({2, 3, 1}); // print on request, monthly
    const QString company = station.ownProgramFolder() + "Params.ini";
    const QString settings = station.path("KOVA_Assistant.ini");
    WriteFileBytes(company, CompanyFile(CompanyName));
    if (c.settings)
        WriteFileBytes(settings, ReadFileBytes(settings).left(20));
    if (c.company)
        WriteFileBytes(company, ReadFileBytes(company).left(300));
    const QByteArray companyBefore = ReadFileBytes(company);
    station.start();
    // The operator opens the settings: the file is read again, and nothing new is to be said.
    station.windows->foGrundeinstellung->show();
    station.windows->foGrundeinstellung->close();

    QStringList expected;
    if (c.settings)
        expected << "KOVA_Assistant.ini";
    if (c.company)
        expected << "Params.ini";
    const QStringList errors = station.takeErrors();
    ASSERT_EQ(errors.size(), expected.size()) << errors.join('\n').toStdString();
    for (int i = 0; i < errors.size(); ++i)
        EXPECT_TRUE(errors[i].contains(expected[i])) << errors[i].toStdString();

    const AppState &state = station.assi().state();
    EXPECT_EQ(state.CompanyLines[0], c.company ? QString() : CompanyName);
    // A short settings file: a new installation's settings; else the stored ones.
    EXPECT_EQ(state.settings.PrintMode, c.settings ? 1 : 2);
    EXPECT_EQ(state.settings.DeletePeriod, c.settings ? 1 : 3);

    // "Speichern" with a new street: the address read from the file keeps its name; a file that
    // could not be read is not written over, and the dialog keeps what was typed.
    SaveCompany(station, 2, QStringLiteral("Neue Straße 5"));
    TfoFirma &dialog = *station.windows->foFirma;
    if (c.company) {
        const QStringList refused = station.takeErrors();
        ASSERT_EQ(refused.size(), 1);
        EXPECT_TRUE(refused[0].contains("holds 300 of 7968 bytes")) << refused[0].toStdString();
        EXPECT_EQ(ReadFileBytes(company), companyBefore);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.edit(2)->text(), QStringLiteral("Neue Straße 5"));
        EXPECT_TRUE(state.CompanyLines[1].isEmpty());
    } else {
        EXPECT_FALSE(dialog.isVisible());
        const QByteArray saved = ReadFileBytes(company);
        ASSERT_EQ(saved.size(), 7968);
        EXPECT_EQ(saved.left(16), ToCp1252(CompanyName) + QByteArray(1, '\0'));
        EXPECT_EQ(saved.mid(51, 14), ToCp1252(QStringLiteral("Neue Straße 5")) + '\0');
    }
}

INSTANTIATE_TEST_SUITE_P(StartFiles, BrokenStartFiles, testing::ValuesIn(BrokenFileCases),
                         [](const testing::TestParamInfo<BrokenFiles> &info) {
                             return std::string(info.param.name);
                         });

// Once the operator has removed the file that could not be read, "Speichern" writes a new one.
TEST(StartFiles, AnUnreadCompanyFileIsWrittenOnlyOnceItIsGone) {
    TestStation station;
    const QString file = station.ownProgramFolder() + "Params.ini";
    WriteFileBytes(file, CompanyFile(CompanyName).left(300));
    station.start();
    ASSERT_EQ(station.takeErrors().size(), 1);
    SaveCompany(station, 2, QStringLiteral("Neue Straße 5"));
    const QStringList refused = station.takeErrors();
    ASSERT_EQ(refused.size(), 1);
    const AppState &state = station.assi().state();
    EXPECT_TRUE(refused[0].startsWith(state.Text(txtCompanyFileNotRead).section("%1", 0, 0)))
        << refused[0].toStdString();

    ASSERT_TRUE(QFile::remove(file));
    QTest::mouseClick(station.windows->foFirma->findChild<QPushButton *>("Button1"),
                      Qt::LeftButton);
    EXPECT_TRUE(station.errors().isEmpty()) << station.errorText();
    EXPECT_FALSE(station.windows->foFirma->isVisible());
    EXPECT_EQ(ReadFileBytes(file).size(), 7968);
    EXPECT_EQ(state.CompanyLines[1], QStringLiteral("Neue Straße 5"));
}

namespace {

// Root may write any file, so as root the database is opened as the user nobody, whom the
// file's permissions refuse to write it, as an archive copy on a read-only share would.
class AsUnprivilegedUser {
public:
    AsUnprivilegedUser() {
        if (geteuid() == 0) {
            m_switched = setegid(65534) == 0 && seteuid(65534) == 0;
            EXPECT_TRUE(m_switched) << "cannot act as the user nobody";
        }
    }
    ~AsUnprivilegedUser() {
        if (m_switched) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }
    AsUnprivilegedUser(const AsUnprivilegedUser &) = delete;
    AsUnprivilegedUser &operator=(const AsUnprivilegedUser &) = delete;

private:
    bool m_switched = false;
};

} // namespace

// A read-only database made by an earlier release, without the history index: the window opens
// it, says once that the index is missing, and lists its tests.
TEST(StartFiles, AReadOnlyDatabaseWithoutItsHistoryIndexIsOpenedAndSaidOnce) {
    TestStation station;
    station.start();
    station.addTest("RO-MS 412", QDate(2026, 3, 10), "n");
    station.windows.reset();
    const QString folder = station.path("kovadb");
    const QString file = folder + "/" + KovaDatabase::LocalFileName;
    {
        RawSqlite raw(file);
        raw.run("DROP INDEX MessungenKennzeichenHistory");
    }
    // Everyone may read the station's folder; nobody may write the database or its folder.
    QFile::setPermissions(station.dir.path(), QFile::permissions(station.dir.path()) |
                                                  QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    {
        AsUnprivilegedUser nobody;
        station.create();
    }
    const QStringList notices = station.takeErrors();
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].contains(QStringLiteral("schreibgeschützt")))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("MessungenKennzeichenHistory")) << notices[0].toStdString();

    station.assi().show();
    EXPECT_EQ(station.unprocessed().model().rowCount(), 1);
    // Showing the window reads the database again: the index is not said a second time.
    for (const QString &box : station.takeErrors())
        EXPECT_FALSE(box.contains("MessungenKennzeichenHistory")) << box.toStdString();
    station.windows.reset();
    QFile::setPermissions(folder, QFile::permissions(station.dir.path()));
}
