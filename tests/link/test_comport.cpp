// The serial port over a real pseudo-terminal; port names and their resolution.
#include "link/comport.h"
#include "pty.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Runs the test body with the current directory in a fresh temporary folder.
class InTemporaryDir : public testing::Test {
protected:
    // SetUp switches the current directory to a fresh temporary folder and creates an empty ports
    // folder there, so the links and files a test puts under ports are the only ones port name
    // resolution can find. TearDown restores the previous directory so later tests see the
    // original one. An invalid temporary folder stops the test before the directory changes.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QDir().mkdir(QStringLiteral("ports"));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }
    QTemporaryDir m_dir;
    QString m_previous;
};

// Counting yields the bytes 0, 1, 2, ... count - 1. For example, Counting(256) holds every byte
// value exactly once, and Counting(250) ends at 0xF9.
QByteArray Counting(int count) {
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The buffer is one longer than the 4096 that Read may fill and is preset to 0xEE. This makes the
// zero Read writes behind the last byte visible: after 250 bytes, buffer[250] must be 0 rather
// than 0xEE.
TEST(TComport, ReadsWhatArrivedInOrderWithAZeroBehind) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isOpen());
    TComport port;
    ASSERT_NE(port.Open(pty.slavePath()), TComport::InvalidHandle);
    EXPECT_NE(port.Handle(), TComport::InvalidHandle);

    std::vector<uint8_t> buffer(4097, 0xEE);
    EXPECT_EQ(port.Read(buffer.data(), 4096), 0); // nothing arrived: no wait, a zero at the start
    EXPECT_EQ(buffer[0], 0);

    const QByteArray sent = Counting(250);
    ASSERT_TRUE(pty.write(sent));
    // Waiting until all 250 bytes are reported lets one Read take them all, rather than a part
    // that happened to arrive first.
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 250; }));
    std::fill(buffer.begin(), buffer.end(), 0xEE);
    ASSERT_EQ(port.Read(buffer.data(), 4096), 250);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(buffer.data()), 250), sent);
    EXPECT_EQ(buffer[250], 0);
    EXPECT_EQ(port.Read(buffer.data(), 4096), 0);
    // Closing twice must be harmless, and the handle must stay invalid afterwards.
    port.Close();
    port.Close();
    EXPECT_EQ(port.Handle(), TComport::InvalidHandle);
}

// With 400 bytes waiting and at most 300 asked for, the first Read returns 300 and puts its zero
// at buffer[300]. The second returns the remaining 100. Their concatenation must equal what was
// sent, so nothing is lost or reordered between the reads.
TEST(TComport, ReadTakesAtMostMaxCountAndLeavesTheRest) {
    PseudoTerminal pty;
    TComport port;
    ASSERT_NE(port.Open(pty.slavePath()), TComport::InvalidHandle);
    const QByteArray sent = Counting(200) + Counting(200);
    ASSERT_TRUE(pty.write(sent));
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 400; }));
    std::vector<uint8_t> buffer(301, 0xEE);
    ASSERT_EQ(port.Read(buffer.data(), 300), 300);
    EXPECT_EQ(buffer[300], 0);
    QByteArray got(reinterpret_cast<const char *>(buffer.data()), 300);
    ASSERT_EQ(port.Read(buffer.data(), 300), 100);
    got += QByteArray(reinterpret_cast<const char *>(buffer.data()), 100);
    EXPECT_EQ(got, sent);
}

TEST(TComport, BytesTravelUnchanged) {
    // CR, LF, XON/XOFF, DEL and the start byte must not be translated or swallowed by the line.
    PseudoTerminal pty;
    TComport port;
    ASSERT_NE(port.Open(pty.slavePath()), TComport::InvalidHandle);
    const QByteArray sent = Counting(256);
    ASSERT_TRUE(pty.write(sent));
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 256; }));
    std::vector<uint8_t> buffer(4097);
    ASSERT_EQ(port.Read(buffer.data(), 4096), 256);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(buffer.data()), 256), sent);
}

// The test takes the port name as its parameter and runs inside a temporary folder, so the
// dangling ports/COM7 link it makes is thrown away afterwards.
class ClosedPort : public InTemporaryDir, public testing::WithParamInterface<const char *> {};

// For every name, Open must fail and the port must stay quiet. Nothing may be waiting, and Read
// must return 0 while still writing a zero over the first 7 in the buffer.
TEST_P(ClosedPort, NameThatIsNoPortLeavesThePortClosedAndQuiet) {
    // ports/COM7 points nowhere
    QFile::link(QStringLiteral("/nonexistent/tty"), QStringLiteral("ports/COM7"));
    TComport port;
    EXPECT_EQ(port.Open(QString::fromUtf8(GetParam())), TComport::InvalidHandle);
    EXPECT_EQ(port.Handle(), TComport::InvalidHandle);
    EXPECT_EQ(port.BytesWaiting(), 0);
    uint8_t buffer[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(port.Read(buffer, 7), 0);
    EXPECT_EQ(buffer[0], 0);
    port.Close();
    port.Close();
    EXPECT_EQ(port.Handle(), TComport::InvalidHandle);
}

// The names cover an empty name, a missing absolute path, a COM name whose link points nowhere, a
// name with spaces, and /dev/null, which exists but must still be refused.
INSTANTIATE_TEST_SUITE_P(Names, ClosedPort,
                         testing::Values("", "/nonexistent/port", "COM7:", "no such port",
                                         "/dev/null"));

// Close on a port that was never opened must do nothing and leave it reporting no bytes.
TEST(TComport, NeverOpenedPortClosesHarmlessly) {
    TComport port;
    port.Close();
    port.Close();
    EXPECT_EQ(port.Handle(), TComport::InvalidHandle);
    EXPECT_EQ(port.BytesWaiting(), 0);
}

using PortNames = InTemporaryDir;

// The table shows how names resolve. A link ports/COMn gives its target, with a relative target
// taken from the ports folder, so ../devices/lane becomes here/devices/lane. A plain file gives
// its first line without the newline. A COMn: name with no entry maps to /dev/ttyS(n-1), so COM1:
// gives ttyS0 and COM8: gives ttyS7. A name without the colon, COM0: and a device path all come
// back unchanged.
TEST_F(PortNames, ComNamesFollowThePortsFolder) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/ttyUSB3"), QStringLiteral("ports/COM2")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../devices/lane"), QStringLiteral("ports/COM5")));
    QFile file(QStringLiteral("ports/COM6"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("/dev/ttyACM0\n");
    file.close();
    const QString here = QDir::currentPath();
    const struct {
        const char *name;
        QString device;
    } cases[] = {
        {"COM2:", QStringLiteral("/dev/ttyUSB3")},
        {"COM5:", QDir::cleanPath(here + QStringLiteral("/devices/lane"))},
        {"COM6:", QStringLiteral("/dev/ttyACM0")},
        {"COM1:", QStringLiteral("/dev/ttyS0")},
        {"COM8:", QStringLiteral("/dev/ttyS7")},
        {"COM2", QStringLiteral("COM2")},
        {"COM0:", QStringLiteral("COM0:")},
        {"/dev/pts/4", QStringLiteral("/dev/pts/4")},
    };
    // The case name is streamed into the failure message, so a mismatch shows which name failed.
    for (const auto &c : cases)
        EXPECT_EQ(TComport::ResolvePortName(QString::fromUtf8(c.name)), c.device) << c.name;
}

// ports/COM3 links to the pseudo-terminal's slave, so the four bytes written at the master must
// arrive through the name COM3:.
TEST_F(PortNames, ComNameOpensTheLinkedPseudoTerminal) {
    PseudoTerminal pty;
    ASSERT_TRUE(QFile::link(pty.slavePath(), QStringLiteral("ports/COM3")));
    TComport port;
    ASSERT_NE(port.Open(QStringLiteral("COM3:")), TComport::InvalidHandle);
    ASSERT_TRUE(pty.write("lane"));
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 4; }));
    uint8_t buffer[5];
    ASSERT_EQ(port.Read(buffer, 4), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(buffer), 4), QByteArray("lane"));
}

// A port that cannot be opened, or whose device hangs up, is tried again about once a second, so
// a device that comes (back) under the name is read without a new Open; Close ends the tries.
TEST_F(PortNames, APortIsTriedAgainUntilItsDeviceIsThereAndCloseEndsTheTries) {
    const QString link = QStringLiteral("ports/COM4");
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/tty"), link));
    TComport port;
    // Open reports failure for the dangling link. As the comment above states, the port keeps
    // trying the name without another Open.
    EXPECT_EQ(port.Open(QStringLiteral("COM4:")), TComport::InvalidHandle);
    EXPECT_EQ(port.BytesWaiting(), 0);

    // The first pseudo-terminal is held by a unique_ptr so that it can be destroyed in the middle
    // of the test to act as a device hanging up.
    auto first = std::make_unique<PseudoTerminal>();
    // The old link is removed first, because QFile::link does not replace an existing name.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(first->slavePath(), link));
    ASSERT_TRUE(first->write("lane"));
    // The 3000 ms limit leaves room for more than one retry at about a second each.
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 4; }, 3000));
    uint8_t buffer[5];
    ASSERT_EQ(port.Read(buffer, 4), 4);

    // The device hangs up: what it sent before is still read, then the port closes.
    ASSERT_TRUE(first->write("ab"));
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 2; }));
    first.reset();
    // The two bytes sent before the hang-up must still be readable after the master is gone.
    ASSERT_EQ(port.Read(buffer, 4), 2);
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 0 && port.Handle() < 0; }));

    // The second device appears under the same link, and its bytes must be reported without a new
    // Open.
    PseudoTerminal second;
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(second.slavePath(), link));
    ASSERT_TRUE(second.write("back"));
    ASSERT_TRUE(WaitFor([&] { return port.BytesWaiting() == 4; }, 3000));

    port.Close();
    // For 1500 ms after Close, longer than one retry interval, no byte and no handle may appear,
    // so Close has ended the retrying.
    EXPECT_FALSE(WaitFor([&] { return port.BytesWaiting() > 0 || port.Handle() >= 0; }, 1500));
}

} // namespace
