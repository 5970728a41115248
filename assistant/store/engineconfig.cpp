// Reading and writing the engine configuration file.
#include "engineconfig.h"

#include "base/error.h"
#include "base/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace {

// Section kinds are stored in upper case, both by Load and by the Add and Set methods, and find
// compares kinds exactly, so any kind passed to find must be one of these.
const QString AliasKind = QStringLiteral("ALIAS");
const QString DriverKind = QStringLiteral("DRIVER");
const QString DriveKind = QStringLiteral("DRIVE");
// Entry names are matched through SameName, so the file may spell them in any case.
const QString PathEntry = QStringLiteral("PATH");
const QString DriverEntryName = QStringLiteral("DEFAULT DRIVER");
const QString HostEntry = QStringLiteral("HOST");
const QString PortEntry = QStringLiteral("PORT");
const QString DatabaseEntry = QStringLiteral("DATABASE NAME");
const QString UserEntry = QStringLiteral("USER NAME");
const QString ServiceEntry = QStringLiteral("SERVICE");

// Case-insensitive comparison for section names and entry keys; section kinds are compared exactly
// instead.
bool SameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names and values end up on one line of the file; a line break would split them.
void CheckSingleLine(const QString &text) {
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        throw KovaError(
            QStringLiteral("Engine configuration values cannot hold line breaks: %1").arg(text));
}

} // namespace

// Only the user's file is tested for existence, so when it exists it wins outright over the system
// file. When neither exists, the user's path comes back, which Load turns into an empty
// configuration and Save creates.
QString EngineConfig::DefaultFilePath() {
    const QString user = UserFilePath();
    if (QFileInfo::exists(user))
        return user;
    const QString system = SystemFilePath();
    return system.isEmpty() ? user : system;
}

QString EngineConfig::SystemFilePath() {
    QStringList dirs =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // An unset or empty XDG_CONFIG_DIRS falls back to /etc/xdg.
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    for (const QString &dir : dirs) {
        const QString file = dir + QStringLiteral("/kova/engine.conf");
        // Relative entries are skipped, as the XDG base directory rules ask. The first folder in
        // the list that holds the file wins.
        if (QDir::isAbsolutePath(dir) && QFileInfo::exists(file))
            return file;
    }
    return {};
}

QString EngineConfig::UserFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is treated like an unset one.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kova/engine.conf");
}

EngineConfig EngineConfig::Load(const QString &filePath) {
    EngineConfig config;
    // A missing file leaves m_fileLines empty and m_crlf false, so Save writes LF breaks and
    // starts with the header comment from lines().
    if (!QFileInfo::exists(filePath))
        return config;
    // The read is limited to MaxEngineConfigBytes. A failed read throws with the path put before
    // the reader's error text.
    const UserFileRead read = ReadUserFile(filePath, MaxEngineConfigBytes);
    if (!read.ok())
        throw KovaError(QStringLiteral("%1: %2").arg(filePath, read.error));
    QStringList lines = QString::fromUtf8(read.bytes).split(QLatin1Char('\n'));
    // The break style is taken from the first line alone and used for every line on Save. A file
    // whose first line ends in CR LF is written back wholly with CR LF.
    config.m_crlf = lines.first().endsWith(QLatin1Char('\r'));
    // The break after the last line is no line of its own.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    Section *current = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        // This is a reference, so the chopped line is what m_fileLines keeps and lines() never
        // sees a carriage return.
        QString &line = lines[i];
        // Carriage returns at a line's end are its line break (one or several), never a value's.
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
            trimmed.startsWith(QLatin1Char(';')))
            continue;
        // The kind is the word before the first blank, upper-cased, and the name is the rest,
        // trimmed. For example, "[alias  kovadb ]" gives kind ALIAS and name kovadb. A header of
        // another kind or without a name is not accepted and falls through to the error below.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            const QString header = trimmed.mid(1, trimmed.size() - 2).trimmed();
            const int blank = header.indexOf(QLatin1Char(' '));
            const QString kind = header.left(blank).toUpper();
            const QString name = blank < 0 ? QString() : header.mid(blank + 1).trimmed();
            if ((kind == AliasKind || kind == DriverKind || kind == DriveKind) && !name.isEmpty()) {
                // Repeated headers of one kind and name merge into one section. current is taken
                // anew at each header because adding a section can move the vector's elements.
                current = &config.findOrAdd(kind, name);
                continue;
            }
        } else if (current && line.contains(QLatin1Char('='))) {
            const int equals = line.indexOf(QLatin1Char('='));
            const QString key = line.left(equals).trimmed();
            if (!key.isEmpty()) {
                current->entries.emplace_back(key, line.mid(equals + 1));
                continue;
            }
        }
        // Any other line stops the load and reports its 1-based number. This covers an entry
        // before any section, a line without '=', an empty key, and an unknown or nameless header.
        throw KovaError(QStringLiteral("%1, line %2: cannot read \"%3\"")
                            .arg(filePath)
                            .arg(i + 1)
                            .arg(QuotedPiece(line)));
    }
    // The lines are stored only once the whole file has parsed, so lines() can reproduce the
    // untouched ones.
    config.m_fileLines = lines;
    return config;
}

namespace {

// A section's header line: its kind and name, or none.
std::optional<std::pair<QString, QString>> HeaderOf(const QString &line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')) || !trimmed.endsWith(QLatin1Char(']')))
        return std::nullopt;
    const QString header = trimmed.mid(1, trimmed.size() - 2).trimmed();
    const int blank = header.indexOf(QLatin1Char(' '));
    // Unlike Load, HeaderOf also returns headers of unknown kinds or without a name; find gives
    // none for those. Load rejects such headers, so they never reach m_fileLines.
    return std::make_pair(header.left(blank).toUpper(),
                          blank < 0 ? QString() : header.mid(blank + 1).trimmed());
}

} // namespace

QStringList EngineConfig::lines() const {
    QStringList out;
    // Only a configuration that was not loaded from a file gets this header comment.
    if (m_fileLines.isEmpty())
        out << QStringLiteral("# KOVA database engine configuration");
    // For each section written from the file: which of its entries have their line, and where
    // its entries without one go (after its last entry so far).
    std::map<const Section *, std::vector<bool>> placed;
    std::map<const Section *, int> insertAt;
    const Section *current = nullptr; // the section of the file's line, none when it was removed
    bool inSection = false;
    // The counting key uses the upper-cased name, so "Net Dir" and "NET DIR" count together.
    std::map<std::pair<const Section *, QString>, int> seen; // entries of a name met so far
    for (const QString &line : m_fileLines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) ||
            trimmed.startsWith(QLatin1Char(';'))) {
            // Comments and blank lines are kept even inside a removed section; only its header and
            // entry lines disappear.
            out << line;
            continue;
        }
        if (const auto header = HeaderOf(line)) {
            // When the section was deleted, current is null and the entries that follow are
            // skipped until the next header.
            current = find(header->first, header->second);
            inSection = true;
            if (current) {
                placed.emplace(current, std::vector<bool>(current->entries.size()));
                out << line;
                // The insertion point starts right after the header, so a section with none of its
                // entries written gets them there.
                insertAt[current] = int(out.size());
            }
            continue;
        }
        if (!inSection || !current)
            continue; // an entry of a removed section
        const int equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        // The n-th entry of this name in the file is the n-th of the section.
        int n = seen[{current, key.toUpper()}]++;
        for (size_t e = 0; e < current->entries.size(); ++e) {
            if (!SameName(current->entries[e].first, key) || n-- > 0)
                continue;
            const QString &value = current->entries[e].second;
            // An unchanged value keeps the line verbatim. A changed one keeps the key's spelling
            // and spacing up to '=' and puts the new value right after it: "Path = old" set to
            // "/srv" becomes "Path =/srv".
            out << (value == line.mid(equals + 1) ? line : line.left(equals + 1) + value);
            placed[current][e] = true;
            insertAt[current] = int(out.size());
            break;
        }
    }
    // Entries without a line follow their section's last entry; later insertions first, so
    // that the earlier places stay where they are.
    std::vector<std::pair<int, const Section *>> insertions;
    for (const auto &[section, at] : insertAt)
        insertions.emplace_back(at, section);
    // Sorting the reverse range orders the insertions by descending position.
    std::sort(insertions.rbegin(), insertions.rend());
    for (const auto &[at, section] : insertions) {
        QStringList added;
        for (size_t e = 0; e < section->entries.size(); ++e)
            if (!placed[section][e])
                added << section->entries[e].first + QLatin1Char('=') + section->entries[e].second;
        // Consecutive indices keep the added entries in the section's order.
        for (int i = 0; i < added.size(); ++i)
            out.insert(at + i, added[i]);
    }
    // Sections met under no header in the file come last, each after a blank line, in the order of
    // m_sections. These are new sections, or every section when there was no file.
    for (const Section &section : m_sections) {
        if (placed.count(&section))
            continue;
        out << QString() << QStringLiteral("[%1 %2]").arg(section.kind, section.name);
        for (const auto &[key, value] : section.entries)
            out << key + QLatin1Char('=') + value;
    }
    return out;
}

void EngineConfig::Save(const QString &filePath) const {
    // Each line, the last included, ends with the break, so the file ends with one.
    const QString lineBreak = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString &line : lines())
        text += line + lineBreak;
    const QFileInfo info(filePath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        throw KovaError(QStringLiteral("Cannot create the folder %1")
                            .arg(QDir::toNativeSeparators(info.absolutePath())));
    // A failed flush (full disk, file size limit) does not fail commit(), which would then
    // replace the file with an empty one; flushing first keeps the old file in that case.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.flush() ||
        !file.commit())
        throw KovaError(QStringLiteral("%1: %2").arg(filePath, file.errorString()));
}

// The kind must match exactly and the name in any case. Of several matches, the first in
// m_sections is returned.
const EngineConfig::Section *EngineConfig::find(const QString &kind, const QString &name) const {
    for (const Section &section : m_sections)
        if (section.kind == kind && SameName(section.name, name))
            return &section;
    return nullptr;
}

// The const_cast is sound because this method is non-const. The returned reference holds only
// until m_sections grows again.
EngineConfig::Section &EngineConfig::findOrAdd(const QString &kind, const QString &name) {
    if (const Section *found = find(kind, name))
        return const_cast<Section &>(*found);
    m_sections.push_back(Section{kind, name, {}});
    return m_sections.back();
}

bool EngineConfig::IsAlias(const QString &name) const {
    return find(AliasKind, name) != nullptr;
}

// Entries are read in order, so a key given twice takes its later value, and unknown keys are
// ignored. Known values are trimmed here, though the file keeps them as written.
std::optional<EngineAlias> EngineConfig::Alias(const QString &name) const {
    const Section *section = find(AliasKind, name);
    if (!section)
        return std::nullopt;
    EngineAlias alias{section->name, QString(), QString(), {}};
    for (const auto &[key, value] : section->entries) {
        if (SameName(key, PathEntry))
            alias.path = value.trimmed();
        else if (SameName(key, DriverEntryName))
            alias.driver = value.trimmed();
        else if (SameName(key, HostEntry))
            alias.server.host = value.trimmed();
        else if (SameName(key, PortEntry)) {
            // "5432" is accepted. "0", "70000", a blank value or "54x" throw, naming the raw
            // value.
            bool ok = false;
            alias.server.port = value.trimmed().toInt(&ok);
            if (!ok || alias.server.port <= 0 || alias.server.port > 65535)
                throw KovaError(QStringLiteral("The alias %1 has an invalid port: %2")
                                    .arg(section->name, value));
        } else if (SameName(key, DatabaseEntry))
            alias.server.database = value.trimmed();
        else if (SameName(key, UserEntry))
            alias.server.user = value.trimmed();
        else if (SameName(key, ServiceEntry))
            alias.server.service = value.trimmed();
    }
    return alias;
}

// Values stay untrimmed, as stored. Each PATH line is put at the front: entries DEFAULT
// DRIVER=PARADOX and PATH=.\kovadb give the PATH line first. With several PATH lines, the last one
// ends up first.
QStringList EngineConfig::GetAliasParams(const QString &name) const {
    QStringList params;
    const Section *section = find(AliasKind, name);
    if (!section)
        return params;
    for (const auto &[key, value] : section->entries) {
        const QString line = key + QLatin1Char('=') + value;
        if (SameName(key, PathEntry))
            params.prepend(line);
        else
            params.append(line);
    }
    return params;
}

// Only the first matching section is removed, and an unknown name changes nothing.
void EngineConfig::DeleteAlias(const QString &name) {
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (it->kind == AliasKind && SameName(it->name, name)) {
            m_sections.erase(it);
            return;
        }
}

void EngineConfig::AddStandardAlias(const QString &name, const QString &path,
                                    const QString &driver) {
    // All texts are checked before anything changes, so a rejected one leaves the configuration as
    // it was.
    for (const QString &text : {name, path, driver})
        CheckSingleLine(text);
    DeleteAlias(name);
    // lines() matches file headers by kind and name, so the replacement takes the old alias's
    // place in the file. Matching entry lines are rewritten in place, the old alias's other
    // entries are dropped, and new ones follow its last entry.
    m_sections.push_back(Section{AliasKind, name, {{PathEntry, path}, {DriverEntryName, driver}}});
}

void EngineConfig::AddServerAlias(const QString &name, const ServerConnection &server) {
    // A port of zero or below becomes empty text and is skipped below, so no PORT line is written.
    // The port is a number and needs no line-break check.
    const QString port = server.port > 0 ? QString::number(server.port) : QString();
    for (const QString &text : {name, server.host, server.database, server.user, server.service})
        CheckSingleLine(text);
    // DEFAULT DRIVER comes first, then the server entries in this fixed order, the empty ones left
    // out.
    Section section{AliasKind, name, {{DriverEntryName, SharedServerDriver}}};
    const std::pair<QString, QString> entries[] = {{HostEntry, server.host},
                                                   {PortEntry, port},
                                                   {DatabaseEntry, server.database},
                                                   {UserEntry, server.user},
                                                   {ServiceEntry, server.service}};
    for (const auto &[key, value] : entries)
        if (!value.isEmpty())
            section.entries.emplace_back(key, value);
    DeleteAlias(name);
    m_sections.push_back(section);
}

// The keys come as stored; an unknown driver gives an empty list.
QStringList EngineConfig::DriverEntries(const QString &driver) const {
    QStringList names;
    if (const Section *section = find(DriverKind, driver))
        for (const auto &entry : section->entries)
            names.append(entry.first);
    return names;
}

// Returns the untrimmed value of the first entry whose name matches in any case.
std::optional<QString> EngineConfig::DriverEntry(const QString &driver,
                                                 const QString &entry) const {
    if (const Section *section = find(DriverKind, driver))
        for (const auto &[key, value] : section->entries)
            if (SameName(key, entry))
                return value;
    return std::nullopt;
}

void EngineConfig::SetDriverEntry(const QString &driver, const QString &entry,
                                  const QString &value) {
    for (const QString &text : {driver, entry, value})
        CheckSingleLine(text);
    // Load splits entry lines at the first '=', so a name holding '=' would not read back as the
    // same key. A blank name would make a line that Load rejects.
    if (entry.trimmed().isEmpty() || entry.contains(QLatin1Char('=')))
        throw KovaError(QStringLiteral("Invalid engine configuration entry name: %1").arg(entry));
    Section &section = findOrAdd(DriverKind, driver);
    // Only the first matching entry changes, and it keeps its key's spelling.
    for (auto &[key, current] : section.entries)
        if (SameName(key, entry)) {
            current = value;
            return;
        }
    // The name is trimmed, as Load would trim the key when reading the line back.
    section.entries.emplace_back(entry.trimmed(), value);
}

// Blank PATH entries are passed over, so a later non-blank PATH in the same section is still
// found.
std::optional<QString> EngineConfig::DriveFolder(const QString &letter) const {
    if (const Section *section = find(DriveKind, letter))
        for (const auto &[key, value] : section->entries)
            if (SameName(key, PathEntry) && !value.trimmed().isEmpty())
                return value.trimmed();
    return std::nullopt;
}

void EngineConfig::SetDriveFolder(const QString &letter, const QString &folder) {
    for (const QString &text : {letter, folder})
        CheckSingleLine(text);
    if (letter.trimmed().isEmpty() || letter.contains(QLatin1Char(']')))
        throw KovaError(QStringLiteral("Invalid drive name: %1").arg(letter));
    // The letter is trimmed for lookup and storage, so " C " and "C" name the same section.
    Section &section = findOrAdd(DriveKind, letter.trimmed());
    for (auto &[key, current] : section.entries)
        if (SameName(key, PathEntry)) {
            current = folder;
            return;
        }
    section.entries.emplace_back(PathEntry, folder);
}

// For example, driver "postgresql", database kova, host db, port 5432 and user lane1 give
// "POSTGRESQL kova on db:5432 as lane1". A port without a host reads " on port 5432".
QString ServerConnection::Description(const QString &driver) const {
    QString text = driver.toUpper();
    if (!database.isEmpty())
        text += QLatin1Char(' ') + database;
    if (!host.isEmpty())
        text += QStringLiteral(" on ") + host +
                (port > 0 ? QStringLiteral(":%1").arg(port) : QString());
    else if (port > 0)
        text += QStringLiteral(" on port %1").arg(port);
    if (!user.isEmpty())
        text += QStringLiteral(" as ") + user;
    if (!service.isEmpty())
        text += QStringLiteral(" (service %1)").arg(service);
    return text;
}

bool EngineAlias::IsLocal() const {
    // The comparison ignores case, so a driver written "paradox" counts as local.
    return SameName(driver, LocalTableDriver);
}

// A configured alias wins over the built-in one, kovadb included. The built-in alias matches the
// name in any case but carries the spelling of KovaAliasName.
EngineAlias ResolveAlias(const EngineConfig &config, const QString &name) {
    if (std::optional<EngineAlias> alias = config.Alias(name))
        return *alias;
    if (SameName(name, KovaAliasName))
        return EngineAlias{KovaAliasName, KovaDefaultAliasPath, LocalTableDriver, {}};
    throw KovaError(QStringLiteral("Alias %1 not found").arg(name));
}

// For example, ".\kovadb" with workDir "/home/u/work" becomes "./kovadb". That is relative, so it
// is joined to workDir, and cleanPath gives "/home/u/work/kovadb".
QString AliasFolder(const EngineAlias &alias, const QString &workDir) {
    QString path = alias.path;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path))
        path = workDir + QLatin1Char('/') + path;
    return QDir::cleanPath(path);
}
