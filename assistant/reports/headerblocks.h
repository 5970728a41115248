// The blocks that open every report (logo and address, order line, customer and vehicle) and the
// employee line that closes it.
#pragma once

#include "canvas/textfit.h"

#include <QString>

class ReportRenderer;

// Report blocks live in their own namespace: a block shares its name with a record of the decoded
// test (SuspensionBlock).
namespace ReportBlocks {

void LogoBlock(ReportRenderer &r);
// How company line 1..8 prints in the logo block of a page that is not scaled: whole, condensed
// or cut; measured by the code that draws it.
TextFit CompanyLineFit(int line, const QString &text);
void OrderBlock(ReportRenderer &r);
void CustomerVehicleBlock(ReportRenderer &r);
void EmployeeLineBlock(ReportRenderer &r);
// The test's verification code, small at the foot of the page, when the station prints it.
void VerificationCodeLine(ReportRenderer &r);

// The text the registration-period list of the basic settings shows for a period (1 or 2);
// empty for any other value.
QString RegistrationPeriodText(int registrationPeriod);

} // namespace ReportBlocks
