#include "reports/headerblocks.h"

#include "canvas/extentcanvas.h"
#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "evaluation/limits.h"
#include "reports/hprint.h"
#include "settings/reportcontext.h"

#include <algorithm>

namespace ReportBlocks {

namespace {

// Where the texts of the header blocks stand and where their room ends (cm): at the next column,
// the next picture of the line or the end of the rules.
constexpr TextSlot CompanyColumns[] = {{0.2, 4.5}, {4.5, 14.3}}; // the logo spans 14.3 to 17.7
constexpr int CompanyPoints = 10;                                // bold
constexpr TextSlot OrderSlot{1.6, 7.15};                         // up to the clock
constexpr TextSlot TimeSlot{8.4, 15.15};                         // up to the calendar
constexpr TextSlot DateSlot{16.1, RuleEnd};
// Where the verification code begins, with the company column.
constexpr double VerificationCodeX = 0.2;
constexpr TextSlot CustomerTitleSlot{0, 1.7};
constexpr TextSlot CustomerSlot{1.7, 6.9}; // up to the vehicle column
constexpr TextSlot VehicleTitleSlot{6.9, 8.3};
constexpr TextSlot VehicleSlot{8.3, 14.6}; // up to the inspection picture
constexpr TextSlot VehicleSlotPl{8.3, 16}; // no inspection picture: up to the class column
constexpr TextSlot RightColumnSlot{16, RuleEnd};
// The employee line is centred at 9.3 cm with the whole width of the page's rules around it.
constexpr TextSlot EmployeeSlot{0, 18.6};

} // namespace

QString RegistrationPeriodText(int registrationPeriod) {
    const QStringList items = SettingsDialogModel{}.PeriodItems;
    return registrationPeriod >= 1 && registrationPeriod <= items.size()
               ? items[registrationPeriod - 1]
               : QString();
}

void LogoBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    r.LineY = -r.ScrollOffset();
    r.SetFont(CompanyPoints, true);
    for (int column = 0; column < 2; ++column)
        for (int line = 0; line < 4; ++line)
            r.TextAt(s.CompanyLines[4 * column + line], 0.1 + 0.4 * line, CompanyColumns[column]);
    r.DrawBitmapCentred(QStringLiteral("kovalogo.bmp"), 0.75, 16);
    r.LineY += r.YSpan(1.9);
    r.HeavyRule();
}

TextFit CompanyLineFit(int line, const QString &text) {
    // Fonts measure alike at every printer's resolution: a page of A4 at 600 dpi stands for all.
    const PrinterInfo a4{4960, 7016, 600, 600};
    ExtentCanvas canvas(a4.DpiX);
    ReportPage page;
    page.BeginPage(false, 0, canvas, a4, QString());
    page.SetFont(CompanyPoints, true);
    return page.FitOf(text, CompanyColumns[(std::clamp(line, 1, 8) - 1) / 4]);
}

void OrderBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    r.TextAt(d.HeaderOrder, 0.2, OrderSlot);
    r.TextAt(d.HeaderTime, 0.2, TimeSlot);
    r.TextAt(d.HeaderDate, 0.2, DateSlot);
    r.DrawBitmapCentred(QStringLiteral("Auftrag.bmp"), 0.45, 0.9);
    r.DrawBitmapCentred(QStringLiteral("Uhr.bmp"), 0.45, 7.5);
    r.DrawBitmapCentred(QStringLiteral("Datum.bmp"), 0.45, 15.5);
    r.LineY += r.YSpan(0.9);
    r.HeavyRule();
}

void CustomerVehicleBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    r.TextAt(d.HeaderCustomerTitle, 0.1, CustomerTitleSlot);
    r.TextAt(d.HeaderVehicleTitle, 0.1, VehicleTitleSlot);

    r.SetFont(9, false);
    const QString *customer[] = {&d.HeaderSpare, &d.HeaderName, &d.HeaderStreet, &d.HeaderTown,
                                 &d.HeaderPhone};
    const QString *vehicle[] = {&d.HeaderPlate, &d.HeaderMake, &d.HeaderModel, &d.HeaderChassis,
                                &d.HeaderMileage};
    const TextSlot &vehicleSlot =
        s.countryVariant == CountryVariant::PL ? VehicleSlotPl : VehicleSlot;
    for (int row = 0; row < 5; ++row) {
        r.TextAt(*customer[row], 0.1 + 0.375 * row, CustomerSlot);
        r.TextAt(*vehicle[row], 0.1 + 0.375 * row, vehicleSlot);
    }

    switch (s.countryVariant) {
    case CountryVariant::PL:
        r.TextAt(r.evaluated.Limits.ClassName + QLatin1Char(' ') +
                     RegistrationPeriodText(s.settings.RegistrationPeriod),
                 0.1, RightColumnSlot);
        break;
    case CountryVariant::EU:
        r.TextAt(d.HeaderInspection, 0.5, RightColumnSlot);
        r.TextAt(d.HeaderEmission, 1.15, RightColumnSlot);
        r.TextAt(d.HeaderService, 1.6, RightColumnSlot);
        break;
    case CountryVariant::RUS:
        r.TextAt(d.HeaderInspection, 0.5, RightColumnSlot);
        r.TextAt(d.HeaderService, 0.375 + 0.5, RightColumnSlot);
        break;
    }

    r.DrawBitmapCentred(QStringLiteral("Kunde_kd.bmp"), 1.2, 0.7);
    r.DrawBitmapCentred(QStringLiteral("kfz.bmp"), 1.2, 7.5);
    if (s.countryVariant != CountryVariant::PL)
        r.DrawBitmapCentred(QStringLiteral("Tuev_au.bmp"), 1.2, 15.2);
    r.LineY += r.YSpan(2.0);
    r.HeavyRule();
    r.ResultsTop = r.LineY;
}

void EmployeeLineBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    const DecodedTest &d = r.test.decoded;
    r.SetFont(10, true);
    // Only numbers that name one of the employee texts print a line; 0, negative numbers and
    // numbers above the last entry print nothing.
    const int number = d.EmployeeNumber;
    if (number < 1 || number > int(s.EmployeeTexts.size()))
        return;
    r.TextCentredAt(r.evaluated.EmployeeLine, 0.1, EmployeeSlot);
}

void VerificationCodeLine(ReportRenderer &r) {
    const QString &code = r.test.VerificationCode;
    if (code.isEmpty())
        return;
    // Small, below the last block: it belongs to the page, not to the results.
    r.SetFont(7, false);
    r.TextAt(r.context.Text(txtVerificationCode) + QStringLiteral(": ") + code, 0.7,
             VerificationCodeX);
}

} // namespace ReportBlocks
