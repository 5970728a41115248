// A stored test with one number that cannot be read: show and report name the test, the section,
// the line and its text; show still prints what was decoded before that line.
#include "programrun.h"
#include "store/database.h"
#include "store/dataset.h"
#include "testsupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every line gets "\r\n", the last one included, so the text always ends in a line break.
QByteArray Lines(const QList<QByteArray> &lines) {
    QByteArray text;
    for (const QByteArray &line : lines)
        text += line + "\r\n";
    return text;
}

// A curve block of channel 0: its header and 32 lines of 16 samples; line 1 to 32 may be given.
QByteArray CurveBlock(const QByteArray &header, int badLine, const QByteArray &bad) {
    QList<QByteArray> lines{header};
    for (int k = 1; k <= 32; ++k)
        lines << (k == badLine ? bad : QByteArray("01 ").repeated(16));
    return Lines(lines);
}

// Each case becomes one stored test, so the cases get Ids 1 to 5 in their order here. Both show
// and report must fail with the same one-line error naming that Id.
TEST(KovactlBadNumber, ErrorNamesTestSectionAndLineAndShowKeepsWhatWasDecoded) {
    const QByteArray head = Lines({"KM:   1234", " L K W", "  GESAMTGEWICHT", "    1500 KG"});
    struct Case {
        const char *name;
        QByteArray print;
        QByteArray curves;
        QString error;        // after "Test <Id>, "
        const char *kept;     // a member of DecodedTest decoded before the failing line
        QJsonValue keptValue; // its value
    };
    const Case cases[] = {
        {"weight",
         Lines({"KM:   1234", " L K W", "  GESAMTGEWICHT", "    245 XG", "$20", "SPUR VA",
                "PLUS   1,2mm/m"}),
         QByteArray(),
         QStringLiteral("print data section GESAMTGEWICHT, line 4 \"    245 XG\": '245 XG' is not "
                        "a valid floating point value"),
         "TotalWeightText", QStringLiteral("245 XG")},
        {"toe value", head + Lines({"$20", "SPUR VA", "PLUS   X,Ymm/m", "SOLL -1,0..2,0"}),
         QByteArray(),
         QStringLiteral("print data section $20, line 7 \"PLUS   X,Ymm/m\": ',' is not a valid "
                        "floating point value"),
         "TotalWeight", 1500.0},
        {"toe target", head + Lines({"$21", "SPUR HA", "MINUS  0,4mm/m", "SOLL -1,0..2,X", ""}),
         QByteArray(),
         QStringLiteral("print data section $21, line 8 \"SOLL -1,0..2,X\": '2,X' is not a valid "
                        "floating point value"),
         "ToeValue", -0.4},
        {"curve sample", head + Lines({"$00", "LI  MI PED   RE ", " 210  0   5  180"}),
         CurveBlock("$00", 3, "01 02 0G"),
         QStringLiteral("curve data section $00, line 4 \"01 02 0G\": '$0G' is not a valid "
                        "integer value"),
         "FrontBrakePresent", true},
        {"curve channel", head, CurveBlock("$Z1", 0, QByteArray()),
         QStringLiteral("curve data section $Z1, line 1 \"$Z1\": '$Z1' is not a valid integer "
                        "value"),
         "WeightFound", true},
    };
    // The database folder "kovadb" sits inside the temporary folder, which is what --workdir later
    // points at.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        for (const Case &c : cases) {
            taMessungen.append();
            taMessungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-AB 123"));
            taMessungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
            // Druckdaten holds the print text and Grafikdaten the curve text; an empty QByteArray
            // stores no curves.
            taMessungen.setField(QStringLiteral("Druckdaten"), c.print);
            taMessungen.setField(QStringLiteral("Grafikdaten"), c.curves);
            taMessungen.post();
        }
    }
    // Ids are expected to run 1, 2, ... in the order the cases were appended.
    int id = 0;
    for (const Case &c : cases) {
        const QString idText = QString::number(++id);
        const QString expected = QStringLiteral("Test %1, ").arg(id) + c.error;
        const QStringList common{QStringLiteral("--workdir"), dir.path()};

        // show fails with exit code 1 and a single stderr line prefixed "kovactl: ", yet stdout
        // still carries a full JSON object with the Error text and what was decoded so far.
        const ProgramRun show =
            RunProgram(QStringLiteral("kovactl"), common + QStringList{"show", idText});
        EXPECT_EQ(show.exitCode, 1) << c.name;
        EXPECT_EQ(QString::fromUtf8(show.err).toStdString(),
                  (QStringLiteral("kovactl: ") + expected + QLatin1Char('\n')).toStdString())
            << c.name;
        QJsonParseError parse;
        const QJsonObject json = QJsonDocument::fromJson(show.out, &parse).object();
        ASSERT_EQ(parse.error, QJsonParseError::NoError)
            << c.name << ": " << show.out.toStdString();
        EXPECT_EQ(json[QStringLiteral("Id")].toInt(), id) << c.name;
        EXPECT_EQ(json[QStringLiteral("Error")].toString().toStdString(), expected.toStdString())
            << c.name;
        // " L K W" in every case's print text gives vehicle type 2.
        EXPECT_EQ(json[QStringLiteral("VehicleType")].toInt(), 2) << c.name; // " L K W"
        EXPECT_EQ(json[QStringLiteral("DecodedTest")].toObject()[QLatin1String(c.kept)],
                  c.keptValue)
            << c.name << ": " << c.kept;

        // Each case gets its own PNG path, so a file left by one case cannot hide a missing file
        // for another.
        const QString png = dir.filePath(QStringLiteral("report%1.png").arg(id));
        const ProgramRun report =
            RunProgram(QStringLiteral("kovactl"),
                       common + QStringList{"report", idText, "--kind", "numeric", "--png", png});
        // report fails with the same message as show and must write no PNG at all.
        EXPECT_EQ(report.exitCode, 1) << c.name;
        EXPECT_EQ(QString::fromUtf8(report.err).toStdString(),
                  (QStringLiteral("kovactl: ") + expected + QLatin1Char('\n')).toStdString())
            << c.name;
        EXPECT_FALSE(QFile::exists(png)) << c.name;
    }
}

} // namespace

namespace {

// Lane bytes in a number that cannot be read reach every output escaped once: the error of show,
// and the Error field of history as lines, CSV and JSON, all carry the same text, with no raw
// control byte and no escape escaped again.
TEST(KovactlBadNumber, LaneBytesInTheErrorAreEscapedOnceInEveryOutput) {
    // One stored test whose third curve sample line contains the control byte 0x1b.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        KovaTable taMessungen(database, MessungenTable());
        taMessungen.open();
        taMessungen.append();
        taMessungen.setField(QStringLiteral("Kennzeichen"), QStringLiteral("M-AB 123"));
        taMessungen.setField(QStringLiteral("Bearbeitet"), QStringLiteral("n"));
        taMessungen.setField(
            QStringLiteral("Druckdaten"),
            Lines({"KM:   1234", " L K W", "$00", "LI  MI PED   RE ", " 210  0   5  180"}));
        // The print text has a front pedal section, so the run reaches the curve text, where the
        // bad entry is.
        taMessungen.setField(QStringLiteral("Grafikdaten"), CurveBlock("$00", 3, "01 02 0\x1b"));
        taMessungen.post();
    }
    // The expected message shows the control byte as the four characters \x1b, in the quoted line
    // and in the quoted entry alike.
    const QString expected = QStringLiteral(
        "Test 1, curve data section $00, line 4 \"01 02 0\\x1b\": '$0\\x1b' is not a "
        "valid integer value");
    // Prefixes every call with the working folder.
    const auto kovactl = [&](const QStringList &args) {
        return RunProgram(QStringLiteral("kovactl"),
                          QStringList{QStringLiteral("--workdir"), dir.path()} + args);
    };
    const ProgramRun show = kovactl({"show", "1"});
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(show.err).toStdString(),
              (QStringLiteral("kovactl: ") + expected + QLatin1Char('\n')).toStdString());

    const ProgramRun lines = kovactl({"history", "M-AB 123"});
    const ProgramRun csv = kovactl({"history", "M-AB 123", "--csv"});
    const ProgramRun json = kovactl({"history", "M-AB 123", "--json"});
    // history succeeds in all three forms even though the test has a decoding error, and no form
    // lets the raw escape byte through.
    for (const ProgramRun *run : {&lines, &csv, &json}) {
        EXPECT_EQ(run->exitCode, 0) << run->err.toStdString();
        EXPECT_FALSE(run->out.contains('\x1b')) << run->out.toStdString();
    }
    // JSON writes a backslash as two; the parsed text is compared below.
    for (const ProgramRun *run : {&lines, &csv})
        EXPECT_FALSE(run->out.contains("\\\\x1b")) << run->out.toStdString();
    // The error is the field before the last (the parking ratio's band, empty here).
    EXPECT_TRUE(lines.out.endsWith('\t' + expected.toUtf8() + "\t\n")) << lines.out.toStdString();
    // CSV doubles each quote inside a quoted field, so the quotes around the line text in the
    // message appear as "" in the expected field.
    QByteArray quoted = expected.toUtf8();
    quoted.replace("\"", "\"\"");
    EXPECT_TRUE(csv.out.endsWith(",\"" + quoted + "\",\r\n")) << csv.out.toStdString();
    // The history JSON holds the tests in the "Tests" array; the only stored test is its first
    // element.
    const QJsonObject test = QJsonDocument::fromJson(json.out)
                                 .object()[QStringLiteral("Tests")]
                                 .toArray()
                                 .at(0)
                                 .toObject();
    // After parsing, the JSON string must equal the message exactly: one level of escaping, no
    // more.
    EXPECT_EQ(test[QStringLiteral("Error")].toString().toStdString(), expected.toStdString());
}

} // namespace
