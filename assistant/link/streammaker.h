// The byte stream a test lane would have sent for a stored test.
#pragma once

#include <QByteArray>

// Turns a print-data text and a curve-data text (Windows-1252 bytes, lines ended by CR LF, as
// stored with a test) into the frames that make capture store the same two texts again: two
// sync frames, the section, text and options frames of the print data, one curve frame per
// 33-line curve block, the end-of-test frame and enough sync frames behind it that the whole test
// is handled even when the stream ends there. Throws KovaError, naming the line or block, when the
// texts hold something no lane could have sent: a printout line longer than 16 bytes or holding a
// zero byte, 8 or fewer printout lines, a malformed curve block, or a block whose last two samples
// no following frame can produce.
QByteArray MakeLaneStream(const QByteArray &printData, const QByteArray &curveData);
