// Builds the frames of a lane byte stream for tests, one frame at a time, and feeds them to a
// receiver the way polls deliver them.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class FrameReceiver;

class LaneStream {
public:
    // Two sync frames: the synchronisation pattern.
    LaneStream &syncPattern();
    LaneStream &sync();
    LaneStream &section(uint8_t tag);
    // A text frame; the line is padded with blanks to 16 bytes (Windows-1252).
    LaneStream &text(const QByteArray &line);
    LaneStream &options();
    // A curve frame; samples are frame positions 3 .. 512 (the first 510 samples; the last two
    // are the two bytes of the following frame). Missing samples are 0.
    LaneStream &curve(uint8_t channel, const QByteArray &samples);
    LaneStream &endOfTest();
    // A frame of an ignored type (8, 9 or 10).
    LaneStream &ignored(uint8_t type);
    // The lines of a test: an AUFTRAG line and a vehicle block whose lines 4, 8 and 9 are given
    // (12 text lines in all), not yet ended.
    LaneStream &vehicleBlock(const QByteArray &kmLine, const QByteArray &plateLine,
                             const QByteArray &datesLine);

    QByteArray bytes() const;
    const QList<QByteArray> &frames() const { return m_frames; }
    // Hands every frame to the receiver as one poll, then one more sync frame so that the last
    // frame is handled.
    void feed(FrameReceiver &receiver) const;

private:
    QList<QByteArray> m_frames;
};

// The lane's test for vehicle n, as the import tests store it: 13 text lines (the vehicle "T-n"
// with n + 1000 km), a section and a curve of channel 8, ended.
LaneStream NumberedTest(int n);
