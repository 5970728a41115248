// Reading the vehicle block for the vehicle row.
#include "decode/lanevehicle.h"

#include "decode/linetext.h"

#include <QStringList>

namespace {

bool IsMarker(const QString &line) {
    return line.startsWith(QLatin1Char('$'));
}

// A chassis number: one word of letters and digits, both present, at least eight characters.
bool LooksLikeChassis(const QString &text) {
    if (text.size() < 8)
        return false;
    bool letter = false, digit = false;
    // Every character must be a letter or a digit: "AB12CD34" passes, "12345678" fails for want of
    // a letter, "AB-12345" fails on the dash.
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c.isLetter())
            letter = true;
        else
            return false;
    }
    return letter && digit;
}

} // namespace

LaneVehicle LaneVehicleOf(const LineText &printData) {
    LaneVehicle vehicle;
    int blockStart = -1;
    // No break: each match moves blockStart on, so it ends on the last "FAHRZ.TYP" line.
    for (int i = 0; i < printData.Count(); ++i)
        if (printData.Line(i).startsWith(QLatin1String("FAHRZ.TYP")))
            blockStart = i;
    QStringList block;
    if (blockStart >= 0)
        for (int i = blockStart + 1; i < printData.Count() && block.size() < 10; ++i)
            if (!IsMarker(printData.Line(i)))
                block << printData.Line(i).trimmed();
    const auto blockLine = [&block](int number) {
        // Numbers count from 1; any beyond the collected lines give an empty text.
        return number <= block.size() ? block[number - 1] : QString();
    };
    vehicle.Make = blockLine(1);
    // Joined then trimmed, so a missing third line leaves no trailing blank: "GOLF" and nothing
    // give "GOLF".
    vehicle.Model = QStringList{blockLine(2), blockLine(3)}.join(QLatin1Char(' ')).trimmed();
    const QString label = QStringLiteral("FAHRG.NR.");
    // The first labelled line returns at once, even when it and the next line both give nothing,
    // so the seventh-line guess runs only when no line carries the label.
    for (int i = 0; i < printData.Count(); ++i)
        if (printData.Line(i).startsWith(label)) {
            vehicle.Chassis = printData.Line(i).mid(label.size()).trimmed();
            if (vehicle.Chassis.isEmpty())
                vehicle.Chassis = printData.Line(i + 1).trimmed();
            return vehicle;
        }
    if (LooksLikeChassis(blockLine(7)))
        vehicle.Chassis = blockLine(7);
    return vehicle;
}
