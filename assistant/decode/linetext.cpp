// Line access to the stored texts and the number conventions of the printout.
#include "decode/linetext.h"

#include "base/codepage.h"
#include "base/error.h"
#include "decode/decodedtest.h"
#include "settings/say.h"

#include <limits>

namespace {

const QString &EmptyLine() {
    // A static object, so Line can hand back a reference for any out-of-range index without it
    // dangling.
    static const QString empty;
    return empty;
}

// Value of a run of digits in the given base, or -1 when it does not fit 32 bits or a character
// is not a digit of the base. An empty run is invalid too.
int64_t DigitRunValue(const QStringView digits, int base) {
    if (digits.isEmpty())
        return -1;
    int64_t value = 0;
    for (const QChar c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0 || digit >= base)
            return -1;
        value = value * base + digit;
        // The bound is INT32_MAX + 1 so IntegerValue can still read -2147483648; checking after
        // every digit stops a long run before the 64-bit value could overflow.
        if (value > std::numeric_limits<int32_t>::max() + int64_t{1})
            return -1;
    }
    return value;
}

// Takes an optional leading sign off text; true when it was a minus.
bool TakeSign(QStringView &text) {
    if (text.isEmpty() || (text.front() != QLatin1Char('-') && text.front() != QLatin1Char('+')))
        return false;
    const bool negative = text.front() == QLatin1Char('-');
    // Only one sign is taken: "--5" leaves "-5", which the digit check then rejects.
    text = text.mid(1);
    return negative;
}

KovaError NotAFloat(const QString &text) {
    return KovaError(Say(txtNotAFloat, text));
}

} // namespace

int HexDigitValue(QChar c) {
    const char16_t u = c.unicode();
    // Upper- and lower-case letters give the same value, so 'b' and 'B' both read 11.
    return u >= '0' && u <= '9'   ? u - '0'
           : u >= 'a' && u <= 'f' ? u - 'a' + 10
           : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                  : -1;
}

LineText LineText::FromBlob(const QByteArray &bytes) {
    return FromString(FromCp1252(bytes));
}

LineText LineText::FromString(const QString &text) {
    QStringList lines;
    int start = 0;
    const int size = static_cast<int>(text.size());
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // Each CR or LF ends a line and a CR LF pair counts once: "a\r\nb\n" gives "a" and "b",
        // while "a\n\nb" gives "a", an empty line and "b".
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Text after the last break is kept as a final line.
    if (start < size)
        lines.append(text.mid(start));
    return LineText(std::move(lines));
}

const QString &LineText::Line(int index) const {
    return index >= 0 && index < Count() ? m_lines.at(index) : EmptyLine();
}

int LineText::FindBeginning(const QString &marker) const {
    for (int i = 0; i < Count(); ++i)
        if (m_lines.at(i).startsWith(marker))
            return i;
    return -1;
}

QString Columns(const QString &line, int first, int last) {
    // Columns("ABCDEF", 3, 5) reads mid(2, 3), "CDE"; a first below 1 counts from column 1.
    if (first < 1)
        first = 1;
    if (last < first)
        return QString();
    return line.mid(first - 1, last - first + 1);
}

QString ColumnsFrom(const QString &line, int first) {
    return line.mid(qMax(first, 1) - 1);
}

QString DigitsOnly(const QString &text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

int32_t IntegerField(const QString &field) {
    const int64_t value = DigitRunValue(DigitsOnly(field), 10);
    // The digit run already stops at 2147483648, so this check turns exactly that value into 0, as
    // it does an empty run.
    return value < 0 || value > std::numeric_limits<int32_t>::max() ? 0
                                                                    : static_cast<int32_t>(value);
}

double DecimalField(const QString &field) {
    const QString text = field.trimmed();
    QStringView rest(text);
    const bool negative = TakeSign(rest);
    // Only the first comma splits; a second one lands in the fraction and fails the digit check,
    // so "1,2,3" throws.
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    const QStringView whole = comma < 0 ? rest : rest.left(comma);
    const QStringView fraction = comma < 0 ? QStringView() : rest.mid(comma + 1);
    const auto allDigits = [](QStringView part) {
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        return true;
    };
    // A bare sign or a lone comma leaves both parts empty and throws; "-,5" is accepted and reads
    // -0.5.
    if (whole.isEmpty() && fraction.isEmpty())
        throw NotAFloat(field);
    if (!allDigits(whole) || !allDigits(fraction))
        throw NotAFloat(field);
    // Built from the checked digits, so the C conversion sees nothing locale-dependent.
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole.toString()) +
                          QLatin1Char('.') + fraction.toString() + QLatin1Char('0');
    // The added "0" always leaves a digit after the point: "12" is converted as "12.0", "12,5" as
    // "12.50".
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok)
        throw NotAFloat(field);
    return negative ? -value : value;
}

int32_t IntegerValue(const QString &text) {
    const QString trimmed = text.trimmed();
    QStringView rest(trimmed);
    const bool negative = TakeSign(rest);
    int base = 10;
    // The sign comes before "$": "-$1F" reads -31, while "$-1F" fails because "-" is no hex digit.
    if (!rest.isEmpty() && rest.front() == QLatin1Char('$')) {
        base = 16;
        rest = rest.mid(1);
    }
    const int64_t value = DigitRunValue(rest, base);
    // The limits are asymmetric: "-2147483648" reads, "2147483648" throws; negating 2147483648 in
    // 64 bits gives a value the cast keeps.
    const int64_t limit = negative ? std::numeric_limits<int32_t>::max() + int64_t{1}
                                   : std::numeric_limits<int32_t>::max();
    if (value < 0 || value > limit)
        throw NotAnInteger(text);
    return static_cast<int32_t>(negative ? -value : value);
}

KovaError NotAnInteger(const QString &text) {
    return KovaError(Say(txtNotAnInteger, text));
}

QString TextLine(const QString &text) {
    return text.left(TextLineMax);
}

QString Text5(const QString &text) {
    return text.left(Text5Max);
}
