// Where in a stored test a number could not be read: which text, which section, which line.
// One bad number must not leave the user guessing which test and which line of its printout
// hold it.
#pragma once

#include "base/error.h"
#include "decode/linetext.h"

#include <QString>
#include <cstdint>

enum class StoredText { PrintData, CurveData };

// A conversion that failed on one line of a stored text. The text reads, for example,
//   Test 17, print data section GESAMTGEWICHT, line 16 "    245 XG      ": '245 XG' is not a
//   valid floating point value
// with the test's Id once it is known, the section the reader found its block by (a marker
// such as $20, a heading such as GESAMTGEWICHT, a curve's channel line), the line counted from 1
// with its text, and the conversion's own text; control characters of both are shown escaped, so
// the text is ready for a terminal or a file as it is and is never escaped again.
class StoredTextError : public KovaError {
public:
    StoredTextError(StoredText text, const QString &section, int lineIndex, const QString &line,
                    const Said &reason, int32_t testId = 0);

    // The same error, naming the test it was found in.
    StoredTextError ofTest(int32_t testId) const;

    StoredText storedText() const { return m_text; }
    const QString &section() const { return m_section; }
    int lineNumber() const { return m_lineIndex + 1; }
    const QString &line() const { return m_line; }
    const Said &reason() const { return m_reason; }
    int32_t testId() const { return m_testId; }

private:
    StoredText m_text;
    QString m_section;
    int m_lineIndex;
    QString m_line;
    Said m_reason;
    int32_t m_testId;
};

// Runs convert, a conversion of a field of line index of text; a KovaError it throws is thrown
// again as a StoredTextError that places it.
template <typename Convert>
auto ConvertAt(StoredText which, const QString &section, const LineText &text, int index,
               Convert &&convert) -> decltype(convert()) {
    try {
        return convert();
    } catch (const StoredTextError &) {
        throw;
    } catch (const KovaError &error) {
        throw StoredTextError(which, section, index, text.Line(index), error.said());
    }
}
