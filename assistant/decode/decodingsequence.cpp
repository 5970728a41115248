// The decoding sequence shared by test loading and the views' re-decoding.
#include "decode/decodingsequence.h"

#include "decode/curvedata.h"
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "settings/reportcontext.h"

void RunDecodingSequence(LoadedTest &test, ReportContext &context, const LineText &printData,
                         const LineText &curveData, DecodingRun run) {
    // Only a Load reads the vehicle class; a Repeat leaves whatever the earlier run set.
    if (run == DecodingRun::Load)
        DecodeVehicleClass(test, context, printData);
    DecodeWeight(test, context, printData);
    DecodeToe(test, context, printData);
    DecodeTyreProfile(test, context, printData);
    DecodeAbs(test, context, printData);
    // Cleared on a Load so a newly loaded test starts with no brake section marked present; a
    // Repeat keeps the flags as the earlier run left them.
    if (run == DecodingRun::Load) {
        DecodedTest &d = test.decoded;
        d.BrakeSectionsFound = d.FrontBrakePresent = d.RearBrakePresent = d.ParkingBrakePresent =
            false;
    }
    // BrakeSections gives Front, Rear and Parking in that order, so the section codes passed are
    // 0, 1 and 16.
    for (const BrakeSection section : BrakeSections)
        DecodeBrakeSection(test, context, printData, SectionCodeOf(section));
    CopyPedalForRearAxle(test, context);
    DecodeBrakeStart(test, printData);
    DecodeSuspension(test, context, printData);
    DecodeCheckList1(test, printData);
    DecodeCheckList2(test, printData);
    DecodeCurveData(test, curveData);
    DecodeEmployee(test, printData);
}
