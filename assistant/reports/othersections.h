// The numeric report's blocks of the other lane stations (toe, tyre profile, ABS, axle weights,
// suspension), the headings, the brake force distribution and the check remarks.
#pragma once

class ReportRenderer;

// Report blocks live in their own namespace: a block shares its name with a record of the decoded
// test (SuspensionBlock).
namespace ReportBlocks {

void ResultsHeading(ReportRenderer &r);
void ToeBlock(ReportRenderer &r);
void TyreBlock(ReportRenderer &r);
void AbsBlock(ReportRenderer &r);
void BrakeSectionHeading(ReportRenderer &r);
// Front/rear split of the operating-point forces that the deceleration block kept.
void DistributionBlock(ReportRenderer &r);
void WeightBlock(ReportRenderer &r);
void SuspensionBlock(ReportRenderer &r);
// Sets ResultsBottom and ends the results area with the column rules.
void CheckRemarksBlock(ReportRenderer &r);

} // namespace ReportBlocks
