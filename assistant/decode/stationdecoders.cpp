// Decoders of the tyre profile, ABS, brake-start, suspension and check-list blocks.
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "settings/reportcontext.h"

namespace {

// Replaces only the first occurrence, which may sit inside a longer word; the text stays unchanged
// when what is absent.
void ReplaceFirst(QString &text, const QString &what, const QString &by) {
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, what.size(), by);
}

// Writes the lines of one check list, from lines[from] up to and including the first blank line,
// into the check list from entry 1 on. Returns the index of that blank line (or where the walk
// stopped).
int WriteCheckList(DecodedTest &d, const LineText &printData, int from, bool store) {
    // Entries past the end of the check list are counted but not stored. With store false nothing
    // is written, yet the list's end is still found, so the caller can skip past it; end stays at
    // from when the walk visits no line.
    int entry = 0;
    int end = from;
    WalkBlock(printData, from, false, [&](int index, const QString &line) {
        if (store && entry < static_cast<int>(d.CheckList.size()))
            d.CheckList[entry] = TextLine(line);
        ++entry;
        end = index;
        return true;
    });
    return end;
}

// The first list begins three lines after the marker and the second three lines after the first
// list's end; both writes start at the list's first entry.
void DecodeCheckList(DecodedTest &d, const LineText &printData, const char *marker, bool useListA) {
    const int at = printData.FindBeginning(marker);
    // Nothing is read when the marker is missing, sits on the last line, or is followed directly
    // by another "$" block.
    if (at < 0 || at >= printData.Last() || printData.Line(at + 1).startsWith(QLatin1Char('$')))
        return;
    // A first list whose third line is already the next block holds nothing to read.
    if (!useListA && printData.Line(at + 3).startsWith(QLatin1Char('$')))
        return;
    const int endOfListA = WriteCheckList(d, printData, at + 3, useListA);
    WriteCheckList(d, printData, endOfListA + 3, true);
}

} // namespace

// TyreFound is set and the value lines cleared only when the block exists; each axle counts as OK
// until its step says otherwise.
void DecodeTyreProfile(LoadedTest &test, const ReportContext &context, const LineText &printData) {
    DecodedTest &d = test.decoded;
    const int marker = printData.FindBeginning("REIFEN - PROFIL");
    if (marker < 0)
        return;
    d.TyreFound = true;
    for (QString *line :
         {&d.TyreFrontLine, &d.TyreFrontTargetLine, &d.TyreRearLine, &d.TyreRearTargetLine})
        line->clear();
    d.TyreFrontOk = d.TyreRearOk = true;

    // The step counter follows the block's layout: axle heading, values line, and whatever stands
    // right after a values line (a warning, or the blank end) marks that axle not OK.
    int step = 1;
    QString targetLine;
    // Traced: a "VORDERACHSE" line sets step 2 and stores nothing, the next line is step 3 and
    // becomes the front values, and the line after it is step 4. A "SOLL" line is itself stored as
    // step 8, and steps past 8 store nothing.
    WalkBlock(printData, marker, false, [&](int, const QString &line) {
        if (line.contains(QLatin1String("VORDERACHSE")))
            step = 2;
        if (line.contains(QLatin1String("HINTERACHSE")))
            step = 5;
        if (line.contains(QLatin1String("SOLL")))
            step = 8;
        switch (step) {
        case 3:
            d.TyreFrontLine = line;
            break;
        case 4:
            d.TyreFrontOk = false;
            break;
        case 6:
            d.TyreRearLine = line;
            break;
        case 7:
            d.TyreRearOk = false;
            break;
        case 8:
            targetLine = line;
            break;
        default:
            break;
        }
        ++step;
        return true;
    });

    // Both value lines take the front axle's wheel words, as the report has always printed them.
    for (QString *line : {&d.TyreFrontLine, &d.TyreRearLine}) {
        ReplaceFirst(*line, QStringLiteral("L"), context.Text(txtTyreFrontLeft));
        ReplaceFirst(*line, QStringLiteral("R"), context.Text(txtTyreFrontRight));
        *line = TextLine(*line);
    }
    ReplaceFirst(targetLine, QStringLiteral("SOLL"), context.Text(txtTyreFrontMin));
    // Removes the six characters that start seven from the end, so the line's last character
    // stays; a 20-character line loses indices 13 to 18.
    if (targetLine.size() >= 7)
        targetLine.remove(targetLine.size() - 7, 6);
    targetLine += QLatin1String(" mm");
    d.TyreFrontTargetLine = d.TyreRearTargetLine = TextLine(targetLine);
}

void DecodeAbs(LoadedTest &test, const ReportContext &context, const LineText &printData) {
    DecodedTest &d = test.decoded;
    // AbsOk starts true and nothing here clears it; the other fields are reset before the search,
    // so a printout without the block leaves them empty.
    d.AbsFound = false;
    d.AbsTitle = TextLine(context.Text(txtAbsTest));
    d.AbsCircuitLabel = TextLine(context.Text(txtAbsCircuit));
    d.AbsFrequencies.clear();
    d.AbsOk = true;
    const int marker = printData.FindBeginning("ABS-DIAGNOSE");
    if (marker < 0)
        return;
    d.AbsFound = true;
    QString text;
    // The marker line is visited but ignored. The two lines after it give the left and right
    // frequencies from columns 7 to 14, and the walk stops after marker + 2 or at an earlier blank
    // line.
    WalkBlock(printData, marker, false, [&](int index, const QString &line) {
        const QString hz = Columns(line, 7, 14).trimmed() + QLatin1String("Hz");
        if (index == marker + 1)
            text = context.Text(txtAbsFrontLeft) + QLatin1Char(' ') + hz;
        else if (index == marker + 2)
            text += QLatin1String("  ") + context.Text(txtAbsFrontRight) + QLatin1Char(' ') + hz;
        return index < marker + 2;
    });
    d.AbsFrequencies = TextLine(text);
}

void DecodeBrakeStart(LoadedTest &test, const LineText &printData) {
    DecodedTest &d = test.decoded;
    const int marker = printData.FindBeginning(" BREMSSTART");
    if (marker < 0 || marker >= printData.Last())
        return;
    // The five flags are reset only when the block exists; otherwise they keep what
    // ResetDecodedTest or an earlier run left.
    d.BrakeChecked = d.BrakeTestOk = d.BrakeNotOk = d.SpeedOk = d.SpeedLow = false;
    const std::pair<const char *, bool DecodedTest::*> keywords[] = {
        {"BREMSENTEST OK", &DecodedTest::BrakeTestOk},
        {"BREMSE  N", &DecodedTest::BrakeNotOk},
        {"SPEED         OK", &DecodedTest::SpeedOk},
        {"SPEED <", &DecodedTest::SpeedLow},
    };
    // The walk includes the marker line and ends at a blank line or the next "$" block. Keywords
    // match as substrings, so their inner spaces must match the printout exactly.
    WalkBlock(printData, marker, true, [&](int, const QString &line) {
        if (line.contains(QLatin1String("BREMSE")) && line.contains(QLatin1String("GEPRUEFT")))
            d.BrakeChecked = true;
        for (const auto &[keyword, flag] : keywords)
            if (line.contains(QLatin1String(keyword)))
                d.*flag = true;
        return true;
    });
}

void DecodeSuspension(LoadedTest &test, const ReportContext &context, const LineText &printData) {
    DecodedTest &d = test.decoded;
    d.SuspensionTitle = TextLine(context.Text(txtSuspension));
    d.SuspensionLeftLabel = TextLine(context.Text(txtSuspLeft));
    d.SuspensionAmplitudeLabel = TextLine(context.Text(txtSuspAmplitude));
    d.SuspensionRightLabel = TextLine(context.Text(txtSuspRight));
    for (SuspensionBlock &block : d.Suspension) {
        for (QString &amplitude : block.Left)
            amplitude.clear();
        for (QString &amplitude : block.Right)
            amplitude.clear();
    }
    d.SuspensionFound = false;
    if (printData.Count() < 2)
        return;

    // Blocks are read in order, and a missing marker ends the loop, so a missing $09 also skips
    // $18; a marker on the last line skips only its own block.
    const char *const markers[] = {"$08", "$09", "$18"};
    for (int b = 0; b < 3; ++b) {
        const int marker = printData.FindBeginning(markers[b]);
        if (marker < 0)
            return; // later blocks are not read either
        if (marker >= printData.Last())
            continue;
        d.SuspensionFound = true;
        int first = marker + 3;
        // The front block may carry a column heading ("LI ... RE") before its data.
        if (b == 0 && printData.Line(first).contains(QLatin1String("LI")))
            ++first;
        int row = 0;
        // Up to three non-blank rows are stored per block, the left amplitude from columns 1 to 3
        // and the right from columns 14 to 16; later rows are counted but ignored.
        WalkBlock(printData, first, false, [&](int, const QString &line) {
            if (row < 3 && !line.trimmed().isEmpty()) {
                d.Suspension[b].Left[row] = Text5(Columns(line, 1, 3));
                d.Suspension[b].Right[row] = Text5(Columns(line, 14, 16));
            }
            ++row;
            return true;
        });
    }
}

void DecodeCheckList1(LoadedTest &test, const LineText &printData) {
    DecodedTest &d = test.decoded;
    d.CheckTitle = QStringLiteral("Check 1");
    for (QString &entry : d.CheckList)
        entry.clear();
    DecodeCheckList(d, printData, "$32", false);
}

void DecodeCheckList2(LoadedTest &test, const LineText &printData) {
    // Clears nothing before reading, so the $33 lists are written over the title and entries that
    // DecodeCheckList1 reset or filled.
    DecodeCheckList(test.decoded, printData, "$33", true);
}
