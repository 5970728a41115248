#include "decode/textplace.h"

#include "base/controltext.h"

namespace {

// The whole text is escaped once here: the line and the conversion's reason both quote lane
// bytes, and every output (terminal, CSV, JSON, error box) shows the text as it stands.
QString PlacedText(StoredText text, const QString &section, int lineIndex, const QString &line,
                   const QString &reason, int32_t testId) {
    QString place =
        text == StoredText::PrintData ? QStringLiteral("print data") : QStringLiteral("curve data");
    place += QStringLiteral(" section %1, line %2 \"%3\": %4")
                 .arg(EscapeControls(section.trimmed()))
                 .arg(lineIndex + 1)
                 .arg(EscapeControls(line), EscapeControls(reason));
    return testId > 0 ? QStringLiteral("Test %1, %2").arg(testId).arg(place)
                      : place.left(1).toUpper() + place.mid(1);
}

} // namespace

StoredTextError::StoredTextError(StoredText text, const QString &section, int lineIndex,
                                 const QString &line, const QString &reason, int32_t testId)
    : KovaError(PlacedText(text, section, lineIndex, line, reason, testId)), m_text(text),
      m_section(section), m_lineIndex(lineIndex), m_line(line), m_reason(reason), m_testId(testId) {
}

StoredTextError StoredTextError::ofTest(int32_t testId) const {
    return StoredTextError(m_text, m_section, m_lineIndex, m_line, m_reason, testId);
}
