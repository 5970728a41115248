// Lane texts shown to a person: every control character escaped, the backslash doubled, the
// rest unchanged; the UTF-8 writer of long outputs gives the same bytes as the escaped text.
#include "base/controltext.h"

#include <gtest/gtest.h>

namespace {

TEST(ControlText, ControlsAreEscapedAndTheRestKept) {
    struct Case {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("M-AB 123"), QStringLiteral("M-AB 123")},
        {QStringLiteral("A\rB\nC\tD"), QStringLiteral("A\\rB\\nC\\tD")},
        {QStringLiteral("\x1b[2J"), QStringLiteral("\\x1b[2J")},
        {QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("\\x00x")},
        {QStringLiteral("C:\\kova"), QStringLiteral("C:\\\\kova")},
        {QStringLiteral("\x7f"), QStringLiteral("\\x7f")},
        {QString(QChar(0x81)) + QChar(0x9F), QStringLiteral("\\x81\\x9f")},
        {QStringLiteral("M\u00dcNCHEN \u20ac \u00a0"),
         QStringLiteral("M\u00dcNCHEN \u20ac \u00a0")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.text.toStdString();
        QByteArray utf8("before|");
        AppendEscapedUtf8(utf8, c.text);
        EXPECT_EQ(utf8, "before|" + c.shown.toUtf8()) << c.text.toStdString();
    }
}

TEST(ControlText, Utf8WriterMatchesTheEncoderBeyondLatin1) {
    const QString texts[] = {
        QStringLiteral("\u4e2d\u6587"),                               // three bytes each
        QString::fromUcs4(U"\U0001F697 car"),                         // a surrogate pair
        QString(QChar(0xD800)) + QStringLiteral("lone"),              // a lone high surrogate
        QStringLiteral("end") + QChar(0xDC00),                        // a lone low surrogate
        QStringLiteral("\u00e4\u00f6\u00fc\u00df\u0141\u0119\u0436"), // two bytes each
    };
    for (const QString &text : texts) {
        QByteArray utf8;
        AppendEscapedUtf8(utf8, text);
        EXPECT_EQ(utf8, EscapeControls(text).toUtf8()) << text.toStdString();
    }
}

} // namespace
