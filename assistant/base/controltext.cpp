#include "base/controltext.h"

#include <algorithm>

namespace {

// The control characters (general category Cc): U+0000 to U+001F and U+007F to U+009F.
bool IsControl(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// The escape that stands for u, written into buffer; null when u stands for itself.
const char *EscapeOf(char16_t u, char (&buffer)[5]) {
    switch (u) {
    case '\\':
        return "\\\\";
    case '\r':
        return "\\r";
    case '\n':
        return "\\n";
    case '\t':
        return "\\t";
    default:
        break;
    }
    if (!IsControl(u))
        return nullptr;
    static constexpr char Digits[] = "0123456789abcdef";
    buffer[0] = '\\';
    buffer[1] = 'x';
    buffer[2] = Digits[(u >> 4) & 0xF];
    buffer[3] = Digits[u & 0xF];
    buffer[4] = '\0';
    return buffer;
}

} // namespace

QString EscapeControls(const QString &text) {
    char buffer[5];
    const auto needsEscape = [&buffer](QChar c) { return EscapeOf(c.unicode(), buffer); };
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (const char *escape = EscapeOf(c.unicode(), buffer))
            out += QLatin1String(escape);
        else
            out += c;
    }
    return out;
}

void AppendEscapedUtf8(QByteArray &out, QStringView text) {
    // Written through a pointer into room made once: at most four bytes for each character.
    const qsizetype start = out.size();
    out.resize(start + 4 * text.size());
    char *p = out.data() + start;
    char buffer[5];
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\') { // printable ASCII, by far the most
            *p++ = char(u);
        } else if (const char *escape = EscapeOf(u, buffer)) {
            while (*escape)
                *p++ = *escape++;
        } else if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size &&
                   QChar::isLowSurrogate(text[i + 1].unicode())) {
            const char32_t code = QChar::surrogateToUcs4(u, text[++i].unicode());
            *p++ = char(0xF0 | (code >> 18));
            *p++ = char(0x80 | ((code >> 12) & 0x3F));
            *p++ = char(0x80 | ((code >> 6) & 0x3F));
            *p++ = char(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            *p++ = '?'; // half a pair, written as Qt's UTF-8 encoder writes it
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    out.resize(p - out.constData());
}

QString CsvSafeText(const QString &text) {
    if (text.isEmpty())
        return text;
    switch (text.front().unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}
