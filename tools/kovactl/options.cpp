/*
 * Argument readers shared by the commands: bounded whole numbers with one usage wording, test Ids,
 * the missing-test error, --lang codes read as a table column and a country variant, and user
 * paths.
 */
#include "options.h"

#include "base/error.h"
#include "kovactl.h"
#include "settings/say.h"

#include <QDir>
#include <limits>

int IntegerOption(const QString &option, const QString &value, int min, int max) {
    bool ok = false;
    const int number = value.toInt(&ok);
    // toInt fails on empty text, on non-digits such as "12a" and on values beyond int; each of
    // these is wrong usage, as is a number outside min to max.
    if (!ok || number < min || number > max)
        throw UsageError(QStringLiteral("%1 takes a number from %2 to %3, not \"%4\"")
                             .arg(option)
                             .arg(min)
                             .arg(max)
                             .arg(value)
                             .toStdString());
    return number;
}

int32_t TestIdArgument(const QString &value) {
    return IntegerOption(QStringLiteral("ID"), value, 1, std::numeric_limits<int32_t>::max());
}

KovaError NoSuchTest(int32_t id) {
    return KovaError(Say(txtNoTestWithId, id));
}

// fr, pl and ru share column 3; which third language the table actually holds is checked
// separately, through LanguageVariantOf.
int LanguageColumnOf(const QString &code) {
    static const std::pair<const char *, int> columns[] = {
        {"de", 1}, {"1", 1}, {"en", 2}, {"2", 2}, {"fr", 3}, {"pl", 3}, {"ru", 3}, {"3", 3}};
    for (const auto &[name, column] : columns)
        if (code == QLatin1String(name))
            return column;
    return 0;
}

std::optional<CountryVariant> LanguageVariantOf(const QString &code) {
    if (code == QLatin1String("pl"))
        return CountryVariant::PL;
    if (code == QLatin1String("ru"))
        return CountryVariant::RUS;
    return std::nullopt;
}

// An absolute path stays as it is; "x.tsv" typed in /home/u becomes /home/u/x.tsv.
QString CallerPath(const QString &callerDir, const QString &path) {
    return QDir(callerDir).absoluteFilePath(path);
}
