// The file name "Als PDF speichern…" suggests: whatever the lane sent as the registration, a name
// every file system takes, neither hidden nor empty.
#include "app/reportservice.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfFileName, TheRegistrationBecomesANameEveryFileSystemTakes) {
    struct Case {
        QString registration;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("M-AB 123"), QStringLiteral("M-AB 123.pdf")},
        {QStringLiteral("  M-AB 123  "), QStringLiteral("M-AB 123.pdf")},
        {QStringLiteral("M/AB\\123"), QStringLiteral("M-AB-123.pdf")},
        {QStringLiteral("A\rB\nC\x1b"
                        "D\aE"),
         QStringLiteral("A-B-C-D-E.pdf")},
        {QStringLiteral("A*B?C:D<E>F|G\"H"), QStringLiteral("A-B-C-D-E-F-G-H.pdf")},
        {QStringLiteral(".."), QStringLiteral("KOVA Test.pdf")},
        {QStringLiteral("."), QStringLiteral("KOVA Test.pdf")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.pdf")},
        {QStringLiteral("../../etc/x"), QStringLiteral("-..-etc-x.pdf")},
        {QStringLiteral("ABC. "), QStringLiteral("ABC.pdf")},
        {QStringLiteral("\x1b\x1b"), QStringLiteral("--.pdf")},
        {QStringLiteral("con"), QStringLiteral("KOVA con.pdf")},
        {QStringLiteral("COM1"), QStringLiteral("KOVA COM1.pdf")},
        {QStringLiteral("COMPACT 1"), QStringLiteral("COMPACT 1.pdf")},
        {QString(), QStringLiteral("KOVA Test.pdf")},
        {QStringLiteral("   "), QStringLiteral("KOVA Test.pdf")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfFileName(c.registration).toStdString(), c.name.toStdString())
            << c.registration.toStdString();
}

} // namespace
