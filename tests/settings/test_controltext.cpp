// Lane texts shown to a person: every control character escaped, the backslash doubled, the
// rest unchanged; the UTF-8 writer of long outputs gives the same bytes as the escaped text.
#include "base/controltext.h"
#include "base/userfile.h"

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

namespace {

// Cells of a CSV file before and after: a text a spreadsheet would run as a formula gets a
// leading apostrophe; every other text is kept.
TEST(ControlText, CsvTextCellsThatWouldRunAsFormulasAreNeutralised) {
    struct Case {
        QString cell;
        QString written;
    };
    const Case cases[] = {
        {QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("'=cmd|' /C calc'!A0")},
        {QStringLiteral("=HYPERLINK(\"http://x.example\",\"Bericht\")"),
         QStringLiteral("'=HYPERLINK(\"http://x.example\",\"Bericht\")")},
        {QStringLiteral("+1+cmd|' /C calc'!A0"), QStringLiteral("'+1+cmd|' /C calc'!A0")},
        {QStringLiteral("-2+3"), QStringLiteral("'-2+3")},
        {QStringLiteral("@SUM(A1:A9)"), QStringLiteral("'@SUM(A1:A9)")},
        {QStringLiteral("\t=1+1"), QStringLiteral("'\t=1+1")},
        {QStringLiteral("\r=1+1"), QStringLiteral("'\r=1+1")},
        {QStringLiteral("M-AB 123"), QStringLiteral("M-AB 123")},
        {QStringLiteral(" =1+1"), QStringLiteral(" =1+1")},
        {QStringLiteral("A=1"), QStringLiteral("A=1")},
        {QStringLiteral("'=1"), QStringLiteral("'=1")},
        {QStringLiteral("4711"), QStringLiteral("4711")},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CsvSafeText(c.cell).toStdString(), c.written.toStdString())
            << EscapeControls(c.cell).toStdString();
}

// A piece of a bad line quoted in a message: short, escaped, its length said when cut.
TEST(ControlText, QuotedPiecesAreShortAndEscaped) {
    struct Case {
        QString text;
        QString quoted;
    };
    const Case cases[] = {
        {QStringLiteral("txtNoSuchRow"), QStringLiteral("txtNoSuchRow")},
        {QStringLiteral("a\x1b[2Jb"), QStringLiteral("a\\x1b[2Jb")},
        {QString(40, QLatin1Char('x')), QString(40, QLatin1Char('x'))},
        {QString(100000, QLatin1Char('y')),
         QString(40, QLatin1Char('y')) + QStringLiteral("… (100000 characters)")},
        {QString(39, QLatin1Char('z')) + QString::fromUcs4(U"\U0001F697"),
         QString(39, QLatin1Char('z')) + QStringLiteral("… (41 characters)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuotedPiece(c.text).toStdString(), c.quoted.toStdString());
}

} // namespace
