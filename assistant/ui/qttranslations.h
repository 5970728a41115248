// Qt's own texts (the buttons of message boxes, the printer set-up and file dialogs) in the
// interface language.
#pragma once

struct ReportContext;

// Installs Qt's translation for the context's language, replacing the one installed before: German
// for language 1, none for English, and for the third language the language of the country
// variant (Polish, Russian, or French otherwise). Without the translation files (Debian's
// qt6-translations-l10n) Qt's texts stay English.
void ApplyQtTranslations(const ReportContext &context);
