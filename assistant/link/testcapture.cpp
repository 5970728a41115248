// Frame handlers of the test capture.
#include "testcapture.h"

#include "base/codepage.h"
#include "base/error.h"
#include "decode/curveset.h"
#include "link/capturestate.h"
#include "settings/say.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/fieldvalue.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int TextLineChars = 16;

void Consume(FrameReceiver &receiver, uint8_t type) {
    receiver.ConsumeFrame(FrameReceiver::FrameLength(type));
}
// Below this channel the first sample is the zero reference of the curve.
constexpr int FirstUncorrectedChannel = 40;
constexpr int SamplesPerCurveLine = 16;
constexpr int CurveSampleChars = 3; // two hexadecimal digits and a blank
constexpr int LineEndBytes = 2;     // CR LF after every stored line
// What one curve frame adds to the curve data: the channel line "$XX" and 32 lines of samples.
constexpr int64_t CurveFrameBytes = 3 + LineEndBytes +
                                    int64_t(CurveSet::SampleCount / SamplesPerCurveLine) *
                                        (SamplesPerCurveLine * CurveSampleChars + LineEndBytes);
const LangRow PrintDataName = txtPrintDataText;
const LangRow CurveDataName = txtCurveDataText;
// A test needs more text lines than this to be stored.
constexpr int MinimumTextLines = 8;

QString HexByte(int value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

bool IsBlankOrControl(QChar ch) {
    return ch.unicode() <= 0x20 || ch.category() == QChar::Other_Control;
}

// Entry d (1..10) of the vehicle block.
QString &BlockLine(CaptureState &capture, int d) {
    return capture.VehicleBlockLines[size_t(d - 1)];
}

} // namespace

QString TrimBlanksAndControls(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && IsBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString ExpandMonthYear(const QString &line, int p, int currentYear) {
    const QString month = line.mid(p - 1, 2);
    if (TrimBlanksAndControls(month).isEmpty())
        return QString();
    const QString year = QStringLiteral("%1").arg(currentYear, 4, 10, QLatin1Char('0'));
    return month + QLatin1Char('.') + year.left(3) + line.mid(p + 1, 1);
}

QByteArray TextBlob(const QStringList &lines) {
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2; // one byte per character, and CR LF
    QByteArray blob;
    blob.reserve(size);
    for (const QString &line : lines) {
        AppendCp1252(blob, line);
        blob.append("\r\n", 2);
    }
    return blob;
}

TestCapture::TestCapture(CaptureState &capture, CurveSet &curves, KovaTable &messungen,
                         NewTestPrinter *printer, Clock clock)
    : m_capture(capture), m_curves(curves), m_messungen(messungen), m_printer(printer),
      m_clock(std::move(clock)) {
    ResetCapture();
}

void TestCapture::HandleFrame(uint8_t type, FrameReceiver &receiver) {
    switch (type) {
    case FrameType::Section:
        OnSectionFrame(receiver);
        break;
    case FrameType::TextLine:
        OnTextLineFrame(receiver);
        break;
    case FrameType::Options:
        OnOptionsFrame(receiver);
        break;
    case FrameType::Curve:
        OnCurveFrame(receiver);
        break;
    case FrameType::EndOfTest:
        OnEndOfTest(receiver);
        break;
    default:
        IgnoreFrame(receiver, FrameReceiver::FrameLength(type));
        break;
    }
}

std::vector<std::pair<QByteArray, QByteArray>> TestCapture::WaitingTestTexts() const {
    std::vector<std::pair<QByteArray, QByteArray>> texts;
    for (const FinishedTest &test : m_waiting)
        texts.emplace_back(test.printData, test.curveData);
    return texts;
}

void TestCapture::ResetCapture() {
    CaptureState &capture = m_capture;
    capture.OrderNumber.clear();
    capture.PrintLineCount = 0;
    capture.VehicleBlockSeen = false;
    capture.VehicleBlockStart = 0;
    for (QString &line : capture.VehicleBlockLines)
        line.clear();
    capture.PrintData.clear();
    capture.CurveData.clear();
    capture.PrintDataBytes = 0;
    capture.CurveDataBytes = 0;
}

bool TestCapture::fits(int64_t stored, int64_t bytes, LangRow textName) {
    if (stored + bytes <= MaxCapturedTextBytes)
        return true;
    ResetCapture();
    // A runaway test passes the cap again and again; it is one dropped test, told once.
    const bool told = m_dropTold;
    m_dropTold = true;
    if (m_dropNotice && !told)
        m_dropNotice(Say(txtTestDroppedNotice, Say(textName), MaxCapturedTextBytes));
    return false;
}

void TestCapture::appendPrintLine(const QString &line) {
    m_capture.PrintData.append(line);
    m_capture.PrintDataBytes += line.size() + LineEndBytes;
}

void TestCapture::IgnoreFrame(FrameReceiver &receiver, int length) {
    receiver.ConsumeFrame(length);
}

void TestCapture::OnSectionFrame(FrameReceiver &receiver) {
    const QString line = QLatin1Char('$') + HexByte(receiver.ReceiveBuffer()[2]);
    if (fits(m_capture.PrintDataBytes, line.size() + LineEndBytes, PrintDataName))
        appendPrintLine(line);
    Consume(receiver, FrameType::Section);
}

void TestCapture::OnTextLineFrame(FrameReceiver &receiver) {
    CaptureState &capture = m_capture;
    const uint8_t *text = receiver.ReceiveBuffer() + 2;
    // A zero byte ends the line early.
    const int length = int(std::find(text, text + TextLineChars, 0) - text);
    if (!fits(capture.PrintDataBytes, length + LineEndBytes, PrintDataName)) {
        Consume(receiver, FrameType::TextLine);
        return;
    }
    capture.PrintLineCount += 1;
    const QString line = FromCp1252(QByteArray(reinterpret_cast<const char *>(text), length));
    appendPrintLine(line);
    if (line.startsWith(QLatin1String("AUFTRAG")))
        capture.OrderNumber = line.mid(8);
    if (capture.VehicleBlockSeen) {
        const int d = capture.PrintLineCount - capture.VehicleBlockStart;
        if (d >= 1 && d <= int(capture.VehicleBlockLines.size()))
            BlockLine(capture, d) = line;
    }
    if (line.startsWith(QLatin1String("FAHRZ.TYP"))) {
        m_dropTold = false; // a vehicle block: a new test has begun
        capture.VehicleBlockSeen = true;
        capture.VehicleBlockStart = capture.PrintLineCount;
    }
    Consume(receiver, FrameType::TextLine);
}

void TestCapture::OnOptionsFrame(FrameReceiver &receiver) {
    const QString line = QStringLiteral(" Optionen ");
    if (fits(m_capture.PrintDataBytes, line.size() + LineEndBytes, PrintDataName))
        appendPrintLine(line);
    Consume(receiver, FrameType::Options);
}

void TestCapture::OnCurveFrame(FrameReceiver &receiver) {
    CaptureState &capture = m_capture;
    if (!fits(capture.CurveDataBytes, CurveFrameBytes, CurveDataName)) {
        Consume(receiver, FrameType::Curve);
        return;
    }
    // The 512 samples start at position 3, so the last two are the two bytes behind the frame.
    const uint8_t *frame = receiver.ReceiveBuffer();
    const int channel = frame[2];
    const int zero = channel < FirstUncorrectedChannel ? frame[3] : 0;
    // A channel the curve set has no row for keeps its text lines only.
    const bool kept = channel < CurveSet::ChannelCount;
    capture.CurveData.append(QLatin1Char('$') + HexByte(channel));
    // Each line is written straight into its 48 characters: a frame makes 512 samples, and
    // capture runs for every frame the lane sends.
    static constexpr char Digits[] = "0123456789ABCDEF";
    char line[SamplesPerCurveLine * CurveSampleChars];
    for (int i = 0; i < CurveSet::SampleCount; ++i) {
        const int value = std::max(0, int(frame[3 + i]) - zero);
        if (kept)
            m_curves.CurveSamples[size_t(channel)][size_t(i)] = value;
        char *sample = line + (i % SamplesPerCurveLine) * CurveSampleChars;
        sample[0] = Digits[value >> 4];
        sample[1] = Digits[value & 0xF];
        sample[2] = ' ';
        if ((i + 1) % SamplesPerCurveLine == 0)
            capture.CurveData.append(QString::fromLatin1(line, int(sizeof line)));
    }
    capture.CurveDataBytes += CurveFrameBytes;
    Consume(receiver, FrameType::Curve);
}

void TestCapture::OnEndOfTest(FrameReceiver &receiver) {
    m_dropTold = false; // whatever follows is a new test
    if (m_capture.PrintLineCount <= MinimumTextLines) {
        Consume(receiver, FrameType::EndOfTest);
        return;
    }
    const bool storeNow = m_waiting.empty();
    m_waiting.push_back(finishedTest());
    ResetCapture();
    Consume(receiver, FrameType::EndOfTest);
    if (storeNow)
        StoreWaitingTests();
}

TestCapture::FinishedTest TestCapture::finishedTest() const {
    const CaptureState &capture = m_capture;
    const auto block = [&capture](int d) -> const QString & {
        return capture.VehicleBlockLines[size_t(d - 1)];
    };
    FinishedTest test;
    test.storedAt = m_clock();
    test.registration = TrimBlanksAndControls(block(8));
    test.orderNumber = capture.OrderNumber;
    // A mileage that is not a number leaves Km empty; the lane's text stays in the print data.
    test.km = ParseCommaNumber(TrimBlanksAndControls(block(4).mid(3)));
    const int year = test.storedAt.date().year();
    test.hu = ExpandMonthYear(block(9), 11, year);
    test.au = ExpandMonthYear(block(9), 14, year);
    test.printData = TextBlob(capture.PrintData);
    test.curveData = TextBlob(capture.CurveData);
    return test;
}

void TestCapture::setStoredTestCompanion(KovaDatabase *database, StoredTestCompanion companion) {
    m_companionDatabase = database;
    m_companion = std::move(companion);
}

int32_t TestCapture::post(FinishedTest &test) {
    // The last try's commit broke off without an answer: the row may be stored under the key it
    // got. Found, it is this test's row (the server hands a key out once); not found, the
    // transaction was lost and the test is stored now. An error looking leaves the question open.
    if (test.uncertainKey) {
        const QVariant key = *test.uncertainKey;
        if (m_messungen.findKey(key))
            return ValueAsInt(key);
        test.uncertainKey.reset();
    }
    // On the local engine the companion's rows go in the test's own transaction. On the server
    // the insert commits on its own, so that its key tells where to look when the commit's answer
    // is lost, and the companion follows in a transaction of its own.
    const bool companion = m_companionDatabase && m_companion;
    const bool together = companion && m_companionDatabase->isLocal();
    if (together)
        m_companionDatabase->transaction();
    int32_t id = 0;
    try {
        m_messungen.append();
        m_messungen.setField(QStringLiteral("Kennzeichen"), test.registration);
        m_messungen.setField(QStringLiteral("Datum"), test.storedAt.date());
        m_messungen.setField(QStringLiteral("Uhrzeit"), test.storedAt.time());
        m_messungen.setField(QStringLiteral("AuftragsNr"), test.orderNumber);
        if (test.km)
            m_messungen.setField(QStringLiteral("Km"), *test.km);
        m_messungen.setField(QStringLiteral("HU"), test.hu);
        m_messungen.setField(QStringLiteral("AU"), test.au);
        m_messungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
        m_messungen.setField(QStringLiteral("Druckdaten"), test.printData);
        m_messungen.setField(QStringLiteral("Grafikdaten"), test.curveData);
        id = ValueAsInt(m_messungen.insertAppended());
        if (together) {
            m_companion(id, test.printData, test.curveData);
            m_companionDatabase->commit();
        }
    } catch (const UncertainCommit &uncertain) {
        if (!uncertain.key.isNull())
            test.uncertainKey = uncertain.key;
        m_messungen.cancel();
        throw;
    } catch (...) {
        // The row is not left half-appended for a later move to post.
        m_messungen.cancel();
        if (together)
            m_companionDatabase->rollback();
        throw;
    }
    if (companion && !together) {
        // The test is stored: a companion that fails now must not make it stored twice.
        try {
            m_companionDatabase->transaction();
            m_companion(id, test.printData, test.curveData);
            m_companionDatabase->commit();
        } catch (const KovaError &error) {
            m_companionDatabase->rollback();
            m_companionError = error.text();
        }
    }
    return id;
}

void TestCapture::StoreWaitingTests() {
    while (!m_waiting.empty()) {
        const int32_t id = post(m_waiting.front());
        m_waiting.pop_front();
        if (m_printer)
            m_printer->PrintNewTest(id);
    }
}
