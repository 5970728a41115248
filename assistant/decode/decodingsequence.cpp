// The decoding sequence shared by test loading and the views' re-decoding.
#include "decode/decodingsequence.h"

#include "appstate.h"
#include "decode/curvedata.h"
#include "decode/sectiondecoders.h"

void RunDecodingSequence(AppState &state, const LineText &printData, const LineText &curveData,
                         DecodingRun run) {
    if (run == DecodingRun::Load)
        DecodeVehicleClass(state, printData);
    DecodeWeight(state, printData);
    DecodeToe(state, printData);
    DecodeTyreProfile(state, printData);
    DecodeAbs(state, printData);
    if (run == DecodingRun::Load) {
        DecodedTest &d = state.decoded;
        d.BrakeSectionsFound = d.FrontBrakePresent = d.RearBrakePresent = d.ParkingBrakePresent =
            false;
    }
    for (const int sectionCode : {0, 1, 16})
        DecodeBrakeSection(state, printData, sectionCode);
    CopyPedalForRearAxle(state);
    DecodeBrakeStart(state, printData);
    DecodeSuspension(state, printData);
    DecodeCheckList1(state, printData);
    DecodeCheckList2(state, printData);
    DecodeCurveData(state, curveData);
    DecodeEmployee(state, printData);
}
