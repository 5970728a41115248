// The toe blocks "$20" (front axle) and "$21" (rear axle): value, target range, verdict and the
// translated lines.
#include "decode/loadedtest.h"
#include "decode/sectiondecoders.h"
#include "decode/textplace.h"
#include "settings/reportcontext.h"

#include <cmath>

namespace {

// What differs between the two blocks: marker, fields and the indents of the translated lines.
struct ToeBlock {
    const char *marker;
    bool DecodedTest::*present;
    QString DecodedTest::*valueLine;
    QString DecodedTest::*targetLine;
    QString DecodedTest::*speedLine;
    uint8_t DecodedTest::*verdict;
    QString DecodedTest::*minText;
    QString DecodedTest::*maxText;
    int plusIndent, minusIndent, limitIndent, speedIndent;
};

const ToeBlock FrontBlock{"$20",
                          &DecodedTest::ToeFrontPresent,
                          &DecodedTest::ToeFrontValueLine,
                          &DecodedTest::ToeFrontTargetLine,
                          &DecodedTest::ToeFrontSpeedLine,
                          &DecodedTest::ToeFrontVerdict,
                          &DecodedTest::ToeFrontMinText,
                          &DecodedTest::ToeFrontMaxText,
                          12,
                          11,
                          4,
                          11};
const ToeBlock RearBlock{"$21",
                         &DecodedTest::ToeRearPresent,
                         &DecodedTest::ToeRearValueLine,
                         &DecodedTest::ToeRearTargetLine,
                         &DecodedTest::ToeRearSpeedLine,
                         &DecodedTest::ToeRearVerdict,
                         &DecodedTest::ToeRearMinText,
                         &DecodedTest::ToeRearMaxText,
                         13,
                         12,
                         5,
                         8};

// Signed value of a value line: plus when the line says PLUS, else minus; the number stands from
// column 6 on, of which only digits and commas count.
double ToeLineValue(const QString &line) {
    QString number;
    for (const QChar c : ColumnsFrom(line, 6))
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
            number.append(c);
    const double value = DecimalField(number);
    return line.contains(QLatin1String("PLUS")) ? value : -value;
}

// "%4.1f" with the comma, as the program formats all decimal numbers.
QString LimitText(double value) {
    return QString::asprintf("%4.1f", value).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString AsciiLower(QString text) {
    for (QChar &c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

void InsertSpaceBeforeMm(QString &text) {
    const qsizetype mm = text.indexOf(QLatin1String("mm"));
    text.insert(mm < 0 ? 0 : mm, QLatin1Char(' '));
}

// Replaces the lane's sign word by the label in the current language, the rest of the line
// moved right by indent and lower-cased. False when the line does not carry the word.
bool TranslateSignWord(const ReportContext &context, QString &line, QLatin1String word, int indent,
                       LangRow label) {
    const qsizetype at = line.indexOf(word);
    if (at < 0)
        return false;
    line.remove(at, word.size());
    line = context.Text(label) + AsciiLower(QString(indent, QLatin1Char(' ')) + line);
    return true;
}

// The value line as the report prints it. The unit gets its blank whatever the sign, and once
// more after a "MINUS" was replaced; a block without a value line thus shows a single blank.
QString TranslateValueLine(const ReportContext &context, QString line, const ToeBlock &block) {
    TranslateSignWord(context, line, QLatin1String("PLUS"), block.plusIndent, txtToePlus);
    InsertSpaceBeforeMm(line);
    if (TranslateSignWord(context, line, QLatin1String("MINUS"), block.minusIndent, txtToeMinus))
        InsertSpaceBeforeMm(line);
    return line;
}

QString TranslateKeywordLine(const QString &label, QString line, const char *keyword, int indent) {
    const qsizetype at = line.indexOf(QLatin1String(keyword));
    if (at < 0)
        return line;
    line.remove(at, 5);
    return label + QString(indent, QLatin1Char(' ')) + line;
}

void DecodeToeBlock(LoadedTest &test, const ReportContext &context, const LineText &printData,
                    int marker, const ToeBlock &block) {
    DecodedTest &d = test.decoded;
    d.ToeFound = true;
    d.*block.present = true;
    d.*block.verdict = 0;

    QString valueLine, targetLine, speedLine;
    int examined = 0;
    WalkBlock(printData, marker + 1, false, [&](int index, const QString &line) {
        const auto convert = [&](auto read) {
            return ConvertAt(StoredText::PrintData, QLatin1String(block.marker), printData, index,
                             read);
        };
        if (line.contains(QLatin1String("MINUS")) || line.contains(QLatin1String("PLUS"))) {
            valueLine = line;
            d.ToeValue = convert([&] { return ToeLineValue(line); });
        }
        if (line.contains(QLatin1String("SOLL"))) {
            targetLine = line;
            // The verdict uses the value known at this moment: a value line after the target
            // line does not count for it.
            const QString range = ColumnsFrom(line.trimmed(), 6);
            const qsizetype dots = range.indexOf(QLatin1String(".."));
            d.ToeMin = convert([&] { return DecimalField(dots < 0 ? range : range.left(dots)); });
            d.ToeMax =
                convert([&] { return DecimalField(dots < 0 ? QString() : range.mid(dots + 2)); });
            if (std::fabs(d.ToeMax - d.ToeMin) < 0.01) {
                d.*block.verdict = 0;
            } else {
                if (context.countryVariant == CountryVariant::PL) {
                    d.ToeMin -= 1.5;
                    d.ToeMax += 1.5;
                }
                d.*block.verdict = d.ToeValue < d.ToeMin || d.ToeValue > d.ToeMax ? 2 : 1;
            }
        }
        if (line.contains(QLatin1String("SPEED")))
            speedLine = line;
        return ++examined < 5;
    });

    d.*block.minText = LimitText(d.ToeMin);
    d.*block.maxText = LimitText(d.ToeMax);
    if (d.*block.verdict == 0)
        targetLine.clear();
    d.*block.valueLine = TextLine(TranslateValueLine(context, valueLine, block));
    d.*block.targetLine = TextLine(
        TranslateKeywordLine(context.Text(txtToeLimit), targetLine, "SOLL", block.limitIndent));
    d.*block.speedLine = TextLine(
        TranslateKeywordLine(context.Text(txtToeSpeed), speedLine, "SPEED", block.speedIndent));
}

} // namespace

void DecodeToe(LoadedTest &test, const ReportContext &context, const LineText &printData) {
    ClearNumericTables(test);
    DecodedTest &d = test.decoded;
    d.ToeFound = d.ToeFrontPresent = d.ToeRearPresent = false;
    d.ToeTitle = TextLine(context.Text(txtToeTest));
    for (QString *line : {&d.ToeFrontValueLine, &d.ToeFrontTargetLine, &d.ToeFrontSpeedLine,
                          &d.ToeRearValueLine, &d.ToeRearTargetLine, &d.ToeRearSpeedLine})
        line->clear();
    for (const ToeBlock *block : {&FrontBlock, &RearBlock}) {
        const int marker = printData.FindBeginning(block->marker);
        if (marker >= 0 && marker < printData.Last())
            DecodeToeBlock(test, context, printData, marker, *block);
    }
}
