/*
 * Picks Qt's own translation for the context's language and keeps at most one installed, in
 * function-local statics. A translator is replaced only when the computed language changes.
 */
#include "qttranslations.h"

#include "settings/reportcontext.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <memory>

namespace {

QString QtLanguageOf(const ReportContext &context) {
    // Out-of-range indices are clamped, so 0 or less counts as 1 (German) and 4 or more as 3.
    switch (std::clamp(context.LanguageIndex, 1, 3)) {
    case 1:
        return QStringLiteral("de");
    case 2:
        return QString();
    default:
        break;
    }
    // Only the third language reaches this switch. The EU variant, and any other, falls through to
    // French.
    switch (context.countryVariant) {
    case CountryVariant::PL:
        return QStringLiteral("pl");
    case CountryVariant::RUS:
        return QStringLiteral("ru");
    case CountryVariant::EU:
        break;
    }
    return QStringLiteral("fr");
}

} // namespace

void ApplyQtTranslations(const ReportContext &context) {
    static std::unique_ptr<QTranslator> installed;
    static QString installedLanguage;
    const QString language = QtLanguageOf(context);
    // If the earlier load failed, installed is null, so the same language is tried again on the
    // next call.
    if (installed && language == installedLanguage)
        return;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    installedLanguage = language;
    // English installs nothing, and any translator from before has already been removed.
    if (language.isEmpty())
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}
