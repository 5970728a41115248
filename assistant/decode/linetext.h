// The two stored texts of a test (print data and curve data) as numbered lines, and the field
// conventions of the lane's printout lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// A text seen as Count() lines numbered from 0. Asking for a line outside 0..Count()-1 yields an
// empty line: several decoders walk until they meet an empty line and rely on the end of the
// text reading that way.
class LineText {
public:
    LineText() = default;
    explicit LineText(QStringList lines) : m_lines(std::move(lines)) {}

    // The stored blob: Windows-1252 bytes, every line ended by CR LF. A lone LF or CR also ends a
    // line; a break at the very end adds no empty line.
    static LineText FromBlob(const QByteArray &bytes);
    // The same split, for a text already in memory.
    static LineText FromString(const QString &text);

    int Count() const { return static_cast<int>(m_lines.size()); }
    int Last() const { return Count() - 1; }
    const QString &Line(int index) const;
    const QStringList &Lines() const { return m_lines; }

    // Index of the first line that begins with marker (case-sensitive), or -1.
    int FindBeginning(const QString &marker) const;
    int FindBeginning(const char *marker) const { return FindBeginning(QLatin1String(marker)); }

private:
    QStringList m_lines;
};

// Columns first..last of a printout line, counted from 1; a range reaching beyond the line's end
// is simply shorter, a range wholly beyond it is empty.
QString Columns(const QString &line, int first, int last);
// Columns first.. to the end of the line.
QString ColumnsFrom(const QString &line, int first);

// An integer field: trimmed, every character that is not a digit dropped, the digits read as a
// decimal number. No digits, or more than a 32-bit integer holds, gives 0. So a minus sign is lost
// and a decimal mark ignored: "-12" reads 12, "12,5" reads 125.
int32_t IntegerField(const QString &field);

// The digits of text, in order; everything else dropped.
QString DigitsOnly(const QString &text);

// A decimal number as the lane prints it: optional sign, digits, the comma as decimal mark,
// surrounding blanks ignored. The comma is the only decimal mark accepted, whatever the machine's
// locale says, because the lane never prints a point. Anything else (empty text included) throws
// KovaError naming the text.
double DecimalField(const QString &field);

// A number written as the curve texts write it: "$" followed by hexadecimal digits, or decimal
// digits; an optional sign; surrounding blanks ignored. Throws KovaError naming the text otherwise
// or when the value does not fit a 32-bit integer.
int32_t IntegerValue(const QString &text);

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
int HexDigitValue(QChar c);

class KovaError;
// The conversion error of a text that is not an integer, naming the text.
KovaError NotAnInteger(const QString &text);

// Cuts a text to the length a decoded-test field holds.
QString TextLine(const QString &text);
QString Text5(const QString &text);
