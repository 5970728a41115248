#include "decode/textplace.h"

#include "base/controltext.h"
#include "settings/say.h"

namespace {

// The texts from the lane are escaped once here: the line and the conversion's reason both quote
// lane bytes, and every output (terminal, CSV, JSON, error box) shows the text as it stands.
Said PlacedText(StoredText text, const QString &section, int lineIndex, const QString &line,
                const Said &reason, int32_t testId) {
    const bool print = text == StoredText::PrintData;
    // Said after the test's number, the text's name is not the first word.
    const LangRow name = testId > 0 ? (print ? txtPrintDataText : txtCurveDataText)
                                    : (print ? txtPrintDataTitle : txtCurveDataTitle);
    const Said place = Say(txtPlaceInStoredText, Say(name), EscapeControls(section.trimmed()),
                           lineIndex + 1, EscapeControls(line), reason.Mapped(EscapeControls));
    return testId > 0 ? Say(txtPlaceInTest, testId, place) : place;
}

} // namespace

StoredTextError::StoredTextError(StoredText text, const QString &section, int lineIndex,
                                 const QString &line, const Said &reason, int32_t testId)
    : KovaError(PlacedText(text, section, lineIndex, line, reason, testId)), m_text(text),
      m_section(section), m_lineIndex(lineIndex), m_line(line), m_reason(reason), m_testId(testId) {
}

StoredTextError StoredTextError::ofTest(int32_t testId) const {
    return StoredTextError(m_text, m_section, m_lineIndex, m_line, m_reason, testId);
}
