#include "reports/headerblocks.h"

#include "decode/loadedtest.h"
#include "evaluation/evaluate.h"
#include "evaluation/limits.h"
#include "reports/hprint.h"
#include "settings/reportcontext.h"

namespace ReportBlocks {

QString RegistrationPeriodText(int registrationPeriod) {
    const QStringList items = SettingsDialogModel{}.PeriodItems;
    return registrationPeriod >= 1 && registrationPeriod <= items.size()
               ? items[registrationPeriod - 1]
               : QString();
}

void LogoBlock(ReportRenderer &r) {
    const ReportContext &s = r.context;
    r.LineY = -r.ScrollOffset();
    r.SetFont(10, true);
    for (int line = 0; line < 4; ++line)
        r.TextAt(s.CompanyLines[line], 0.1 + 0.4 * line, 0.2);
    for (int line = 0; line < 4; ++line)
        r.TextAt(s.CompanyLines[line + 4], 0.1 + 0.4 * line, 4.5);
    r.DrawBitmapCentred(QStringLiteral("kovalogo.bmp"), 0.75, 16);
    r.LineY += r.YSpan(1.9);
    r.HeavyRule();
}

void OrderBlock(ReportRenderer &r) {
    const DecodedTest &d = r.test.decoded;
    r.SetFont(9, true);
    r.TextAt(d.HeaderOrder, 0.2, 1.6);
    r.TextAt(d.HeaderTime, 0.2, 8.4);
    r.TextAt(d.HeaderDate, 0.2, 16.1);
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
    r.TextAt(d.HeaderCustomerTitle, 0.1, 0);
    r.TextAt(d.HeaderVehicleTitle, 0.1, 6.9);

    r.SetFont(9, false);
    const QString *customer[] = {&d.HeaderSpare, &d.HeaderName, &d.HeaderStreet, &d.HeaderTown,
                                 &d.HeaderPhone};
    const QString *vehicle[] = {&d.HeaderPlate, &d.HeaderMake, &d.HeaderModel, &d.HeaderChassis,
                                &d.HeaderMileage};
    for (int row = 0; row < 5; ++row) {
        r.TextAt(*customer[row], 0.1 + 0.375 * row, 1.7);
        r.TextAt(*vehicle[row], 0.1 + 0.375 * row, 8.3);
    }

    switch (s.countryVariant) {
    case CountryVariant::PL:
        r.TextAt(r.evaluated.Limits.ClassName + QLatin1Char(' ') +
                     RegistrationPeriodText(s.settings.RegistrationPeriod),
                 0.1, 16);
        break;
    case CountryVariant::EU:
        r.TextAt(d.HeaderInspection, 0.5, 16);
        r.TextAt(d.HeaderEmission, 1.15, 16);
        r.TextAt(d.HeaderService, 1.6, 16);
        break;
    case CountryVariant::RUS:
        r.TextAt(d.HeaderInspection, 0.5, 16);
        r.TextAt(d.HeaderService, 0.375 + 0.5, 16);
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
    r.TextCentredAt(r.evaluated.EmployeeLine, 0.1, 9.3);
}

} // namespace ReportBlocks
