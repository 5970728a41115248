// lanesim end to end: a stream made from texts, played through a pseudo-terminal that lanesim
// creates, read with the serial port and the frame receiver.
#include "link/comport.h"
#include "link/streammaker.h"
#include "pty.h"
#include "recording.h"
#include "testsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Lanesim() {
    return BinDir() + QStringLiteral("/lanesim");
}

QByteArray PrintText() {
    QByteArray text = "$00\r\nFAHRZ.TYP   PKW\r\n Optionen \r\n";
    for (int i = 0; i < 10; ++i)
        text += "LINE " + QByteArray::number(i) + "\r\n";
    return text;
}

// Samples 0, 1, ... 99, 0, 1, ...; the last two as given.
QByteArray CurveText(int channel, int beforeLast, int last) {
    QByteArray text = "$" + QByteArray::number(channel + 256, 16).toUpper().mid(1) + "\r\n";
    for (int k = 0; k < 32; ++k) {
        for (int j = 0; j < 16; ++j) {
            const int i = k * 16 + j;
            const int sample = i == 510 ? beforeLast : i == 511 ? last : i % 100;
            text += QByteArray::number(sample + 256, 16).toUpper().mid(1) + " ";
        }
        text += "\r\n";
    }
    return text;
}

TEST(Lanesim, MakeStreamWritesTheFramesOrSaysWhyNot) {
    QTemporaryDir dir;
    const QString print = dir.filePath("print.txt"), curves = dir.filePath("curves.txt");
    WriteFileBytes(print, PrintText());
    WriteFileBytes(curves, CurveText(40, 0x11, 0x04));
    QProcess lanesim;
    lanesim.start(Lanesim(), {"--make-stream", print, curves});
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitCode(), 0);
    EXPECT_EQ(lanesim.readAllStandardOutput(),
              MakeLaneStream(PrintText(), CurveText(40, 0x11, 0x04)));

    WriteFileBytes(print, "$00\r\nONLY ONE LINE\r\n");
    lanesim.start(Lanesim(), {"--make-stream", print, curves});
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitCode(), 1);
    EXPECT_TRUE(lanesim.readAllStandardError().startsWith("lanesim: the print data holds 1"));
    EXPECT_TRUE(lanesim.readAllStandardOutput().isEmpty());

    lanesim.start(Lanesim(), {"--make-stream", print});
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitCode(), 2);
}

TEST(Lanesim, PlaysThroughAPseudoTerminalToTheReceiver) {
    QTemporaryDir dir;
    const QString streamFile = dir.filePath("test.bin");
    // channel 40 is followed by the next curve, channel 8 takes a zero reference
    const QByteArray curves = CurveText(40, 0x02, 0xA5) + CurveText(8, 0, 0);
    const QByteArray stream = MakeLaneStream(PrintText(), curves);
    WriteFileBytes(streamFile, stream);

    QProcess lanesim;
    lanesim.start(Lanesim(), {"--pty", "--noise", "300", "--repeat", "2", streamFile});
    ASSERT_TRUE(lanesim.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] {
        lanesim.waitForReadyRead(10);
        return lanesim.canReadLine();
    }));
    const QByteArray line = lanesim.readLine().trimmed();
    ASSERT_TRUE(line.startsWith("pty /dev/")) << line.constData();

    TComport port;
    ASSERT_NE(port.Open(QString::fromLocal8Bit(line.mid(4))), TComport::InvalidHandle);
    TextsFromFrames capture;
    FrameReceiver receiver(capture);
    ASSERT_TRUE(WaitFor(
        [&] {
            receiver.Poll(port);
            return capture.stored.size() >= 2;
        },
        20000));
    port.Close();
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lanesim.exitCode(), 0);
    for (const TextsFromFrames::Texts &texts : capture.stored) {
        EXPECT_EQ(texts.printData, PrintText());
        // the last sample of each curve is the second byte behind its frame, which a poll may
        // not have brought yet; the rest must match
        ASSERT_EQ(texts.curveData.size(), curves.size());
        for (int block = 0; block < 2; ++block) {
            const int size = curves.size() / 2;
            EXPECT_EQ(texts.curveData.mid(block * size, size - 5),
                      curves.mid(block * size, size - 5));
        }
    }
}

TEST(Lanesim, PlaysToADeviceAtTheLinePace) {
    QTemporaryDir dir;
    const QString streamFile = dir.filePath("test.bin");
    const QByteArray stream = MakeLaneStream(PrintText(), CurveText(40, 0x02, 0x04));
    WriteFileBytes(streamFile, stream);
    PseudoTerminal line;
    ASSERT_TRUE(line.isOpen());

    // The far end of the device sees the stream unchanged, 960 bytes a second (about a second
    // for this stream; its timing is not asserted on a shared machine).
    QProcess lanesim;
    lanesim.start(Lanesim(), {"--device", line.slavePath(), "--baud-pace", streamFile});
    QByteArray received;
    ASSERT_TRUE(WaitFor(
        [&] {
            received += line.readAtMaster();
            return received.size() >= stream.size();
        },
        30000))
        << received.size() << " of " << stream.size() << " bytes";
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitCode(), 0) << lanesim.readAllStandardError().constData();
    EXPECT_EQ(received, stream);

    lanesim.start(Lanesim(), {"--device", dir.filePath("no-such-device"), streamFile});
    ASSERT_TRUE(lanesim.waitForFinished(10000));
    EXPECT_EQ(lanesim.exitCode(), 1);
    EXPECT_TRUE(lanesim.readAllStandardError().contains("no-such-device"));
}

} // namespace
