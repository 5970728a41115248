// The realistic test made to fail: its front axle's right forces lowered.
#pragma once

#include <QByteArray>

// printData (the lane's print data) with every right force of the front axle's section ("$00")
// set to percent of its left force; the other sections and lines as they are.
QByteArray WithFrontRightForces(const QByteArray &printData, int percent);
