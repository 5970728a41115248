// The checks and repairs of KovaBdeConf, without a window: the Paradox driver's network directory
// ("NET DIR", which must not be the root of drive C:) and the alias kovadb (which must point to
// ".\kovadb" with the driver "PARADOX"). Each call works on the engine configuration file afresh,
// so a repair of one entry never writes back a stale copy of the other.
#pragma once

#include <QString>
#include <optional>

// The network directory entry of the Paradox driver's node ("PARADOX", LocalTableDriver).
inline const QString NetDirEntry = QStringLiteral("NET DIR");

// Captions of buNetdir and buKovadb.
inline const QString NetDirCaption = QStringLiteral("NET DIR= ");
inline const QString NetDirRepairCaption = QStringLiteral("NET DIR = ");
inline const QString AliasCaption = QStringLiteral("Kovadb Alias = ");
// Behind the path when no alias is configured and the built-in default applies.
inline const QString AliasDefaultNote = QStringLiteral(" (default, not configured)");

// The network directory values written by the repair, and the system folders that select them.
inline const QString WindowsFolder = QStringLiteral("c:\\windows");
inline const QString WindowsTempFolder = QStringLiteral("c:\\windows\\temp");
inline const QString WindowsNetDir = QStringLiteral("C:\\Windows\\Temp");
inline const QString WinntFolder = QStringLiteral("c:\\winnt");
inline const QString WinntTempFolder = QStringLiteral("c:\\winnt\\temp");
inline const QString WinntNetDir = QStringLiteral("C:\\winnt\\Temp");

// How many characters of the alias path the caption shows.
constexpr int AliasPathShown = 200;

// True when a network directory value is the root of drive C: ("c:\ " counts).
bool IsDriveCRoot(const QString &netDir);
// True when an alias path is ".\kovadb" in any letter case.
bool IsStandardAliasPath(const QString &path);

// What ReadNetDir found. The engine's configuration interface reports failures as a status, so
// a failure is a text here rather than an exception.
struct NetDirState {
    QString caption;                // "NET DIR= " followed by the value as stored
    std::optional<bool> acceptable; // none when no entry was read: the controls keep their state
    QString engineError;            // the engine could not be initialised; empty on success
};

NetDirState ReadNetDir(const QString &configFile);

// What the repair of the network directory did.
struct NetDirRepair {
    QString foundCaption;                // "NET DIR = " followed by the value found; empty if none
    std::optional<QString> writtenValue; // the value written back; none when nothing was written
    NetDirState state;                   // the entry read afresh after the repair
    QString engineError; // the first failure: engine not initialised or entry not written
};

// Sets the network directory to the Windows (or winnt) temporary folder of drive C:, creating that
// folder when missing; without either system folder the value is written back unchanged.
NetDirRepair RepairNetDir(const QString &configFile);

// What ReadAlias found.
struct AliasState {
    // "Kovadb Alias = " and the path upper-cased; for an alias of a database server the server's
    // connection instead ("Kovadb Alias = POSTGRESQL kova on db.lane.local:5432 as lane1"), which
    // counts as correct when it names the server driver and a database or connection service.
    // Without the alias, the built-in default that applies: "Kovadb Alias = .\KOVADB (default, not
    // configured)", which counts as correct.
    QString caption;
    std::optional<bool> correct;
};

// The alias operations stand for the database session's: a failure (file unreadable, locked or
// unwritable) throws KovaError with its own text.
AliasState ReadAlias(const QString &configFile);
// Deletes the alias kovadb when it exists, adds it anew with ".\kovadb" and "PARADOX", saves the
// configuration and reads the alias back.
AliasState RecreateAlias(const QString &configFile);
