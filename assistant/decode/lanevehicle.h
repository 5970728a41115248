// The vehicle as the lane prints it: make, model and chassis number from the vehicle block of a
// test's print data, for a vehicle row that loading creates.
#pragma once

#include <QString>

class LineText;

struct LaneVehicle {
    QString Make;    // the block's first line ("VOLKSWAGEN")
    QString Model;   // its second and third lines ("GOLF VII 1.6 TDI")
    QString Chassis; // after "FAHRG.NR." (on its line or the next), else the block's 7th line
                     // when it reads as a chassis number
};

// Empty fields where the print data has no vehicle block or no such line. The block's lines are
// those after the last "FAHRZ.TYP" line, marker lines ("$20") not counted, as capture counts them.
LaneVehicle LaneVehicleOf(const LineText &printData);
