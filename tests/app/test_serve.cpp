// kovactl serve as other programs and browsers meet it: a real server process on a station in a
// temporary folder, asked by curl and by raw TCP clients over loopback.
#include "historyfixture.h"
#include "store/database.h"
#include "store/engineconfig.h"
#include "testdatabase.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct HttpAnswer {
    int status = 0;
    QByteArray headers; // the header block, lower case
    QByteArray body;
    QString curlError;
    QByteArray header(const QByteArray &name) const {
        for (const QByteArray &line : headers.split('\n'))
            if (line.startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

QProcessEnvironment Environment(const QString &root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", root + "/config");
    env.insert("XDG_RUNTIME_DIR", root);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// One kovactl serve process; ended when the object goes.
class Server {
public:
    // Starts kovactl serve on the station; the first line it prints names its address.
    bool start(const QString &station, const QStringList &args, const QStringList &common = {}) {
        m_process.setProcessEnvironment(Environment(station));
        m_process.start(BinDir() + "/kovactl",
                        common + QStringList{"--workdir", station, "serve"} + args);
        if (!m_process.waitForStarted(20000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!m_process.canReadLine() && waited.elapsed() < 60000 &&
               m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(200);
        const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
        static const QRegularExpression serving(QStringLiteral("^serving (https?://[^ ]+)/$"));
        const QRegularExpressionMatch match = serving.match(line);
        if (!match.hasMatch()) {
            m_failure = line + QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
        m_base = match.captured(1);
        m_port = quint16(m_base.section(QLatin1Char(':'), -1).toUInt());
        return true;
    }
    ~Server() {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString url(const QString &path) const { return m_base + path; }
    quint16 port() const { return m_port; }
    QString failure() const { return m_failure; }
    bool running() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
    QString m_base;
    quint16 m_port = 0;
    QString m_failure;
};

// A request made by curl, headers and body apart.
HttpAnswer Curl(const QString &url, const QStringList &extra = {}) {
    QProcess curl;
    curl.start(QStringLiteral("curl"), QStringList{"-sS", "--http1.1", "-i", "--max-time", "60"} +
                                           extra + QStringList{"--path-as-is", url});
    EXPECT_TRUE(curl.waitForFinished(90000));
    HttpAnswer answer;
    const QByteArray out = curl.readAllStandardOutput();
    answer.curlError = QString::fromUtf8(curl.readAllStandardError());
    const qsizetype split = out.indexOf("\r\n\r\n");
    if (split < 0)
        return answer;
    answer.headers = out.left(split).toLower();
    answer.body = out.mid(split + 4);
    const QList<QByteArray> status = answer.headers.split('\n').first().split(' ');
    answer.status = status.size() > 1 ? status[1].toInt() : 0;
    return answer;
}

// The station of the history tests, plus one test stored today and one whose texts stop in the
// middle of a number.
class ServeStation {
public:
    ServeStation() {
        KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
        fleet = StoreHistoryFleet(database);
        today =
            StoreHistoryTest(database, QStringLiteral("HB-TD 2026"), QDateTime::currentDateTime(),
                             "n", RealisticPrintData(), "ORD-TODAY");
    }
    QString path() const { return dir.path(); }
    QByteArray databaseDigest() const {
        return QCryptographicHash::hash(
            ReadFileBytes(dir.filePath(QStringLiteral("kovadb/kovadb.sqlite"))),
            QCryptographicHash::Sha256);
    }
    QTemporaryDir dir;
    HistoryFleet fleet;
    int32_t today = 0;
};

QByteArray RunKovactl(const QString &station, const QStringList &args, int *exitCode = nullptr) {
    QProcess process;
    process.setProcessEnvironment(Environment(station));
    process.start(BinDir() + "/kovactl", QStringList{"--workdir", station} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput() + process.readAllStandardError();
}

class Serve : public testing::Test {
protected:
    static void SetUpTestSuite() {
        station = new ServeStation;
        server = new Server;
        ASSERT_TRUE(server->start(station->path(), {"--listen", "127.0.0.1:0"}))
            << server->failure().toStdString();
    }
    static void TearDownTestSuite() {
        delete server;
        delete station;
        server = nullptr;
        station = nullptr;
    }
    static HttpAnswer get(const QString &path, const QStringList &extra = {}) {
        return Curl(server->url(path), extra);
    }
    static inline ServeStation *station = nullptr;
    static inline Server *server = nullptr;
};

TEST_F(Serve, EveryRouteAnswersWithItsTypeAndContent) {
    const HistoryFleet &f = station->fleet;
    struct Route {
        QString path;
        QByteArray type;
        QByteArray contains;
    };
    const QString id = QString::number(f.failed);
    const Route routes[] = {
        {"/", "text/html", "HB-TD 2026"},
        {"/?before=" + QString::number(station->today), "text/html", "Keine Tests"},
        {"/unprocessed", "text/html", "B-XY 77"},
        {"/search?q=b-xy", "text/html", "B-XY 77"},
        {"/search?q=muster", "text/html", "/tests/" + QByteArray::number(f.retest)},
        {"/search?q=A-200", "text/html", "/tests/" + id.toLatin1()},
        {"/tests/" + id, "text/html", "/tests/" + id.toLatin1() + "/chart.png"},
        {"/tests/" + id + "/chart.png", "image/png", "\x89PNG"},
        {"/tests/" + id + "/report.pdf?kind=numeric", "application/pdf", "%PDF-"},
        {"/tests/" + id + "/report.png?kind=bars&dpi=72", "image/png", "\x89PNG"},
        {"/tests/" + id + "/report.pdf?kind=curves&curves=3", "application/pdf", "%PDF-"},
        {"/vehicles/RO-MS%20412/history", "text/html", "Nachtest zu 20.11.26"},
        {"/style.css", "text/css", "font"},
        {"/api/tests?since=2026-01-01", "application/json", "\"Tests\""},
        {"/api/tests/" + id, "application/json", "\"Verdicts\""},
        {"/api/tests/" + id + "/report.pdf?kind=bars", "application/pdf", "%PDF-"},
        {"/api/tests/" + id + "/report.png?kind=numeric&dpi=100", "image/png", "\x89PNG"},
        {"/api/vehicles/RO-MS%20412/history", "application/json", "\"RetestOf\""},
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.path.toStdString());
        const HttpAnswer answer = get(route.path);
        EXPECT_EQ(answer.status, 200) << answer.body.left(300).toStdString();
        EXPECT_TRUE(answer.header("content-type").startsWith(route.type))
            << answer.header("content-type").toStdString();
        EXPECT_TRUE(answer.body.contains(route.contains));
        EXPECT_EQ(answer.header("content-length").toLongLong(), answer.body.size());
        EXPECT_EQ(answer.header("x-content-type-options"), "nosniff");
    }
}

TEST_F(Serve, ApiTestIsWhatKovactlShowPrints) {
    for (const int32_t id : {station->fleet.failed, station->fleet.retest, station->today}) {
        const HttpAnswer answer = get(QStringLiteral("/api/tests/%1").arg(id));
        ASSERT_EQ(answer.status, 200);
        const QJsonDocument served = QJsonDocument::fromJson(answer.body);
        ASSERT_TRUE(served.isObject());
        const QJsonDocument shown =
            QJsonDocument::fromJson(RunKovactl(station->path(), {"show", QString::number(id)}));
        EXPECT_EQ(served, shown) << id;
        EXPECT_EQ(served.object().value("Id").toInt(), id);
    }
}

TEST_F(Serve, ApiHistoryIsWhatKovactlHistoryPrints) {
    const HttpAnswer answer = get("/api/vehicles/RO-MS%20412/history");
    ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
    const QJsonDocument printed =
        QJsonDocument::fromJson(RunKovactl(station->path(), {"history", "RO-MS 412", "--json"}));
    EXPECT_EQ(QJsonDocument::fromJson(answer.body), printed);
    const QJsonArray tests = answer.json().value("Tests").toArray();
    ASSERT_EQ(tests.size(), 3);
    EXPECT_EQ(tests.at(0).toObject().value("RetestOf").toInt(), station->fleet.failed);
    // A shorter re-test window: no re-test.
    const HttpAnswer narrow = get("/api/vehicles/RO-MS%20412/history?days=2");
    EXPECT_TRUE(narrow.json().value("Tests").toArray().at(0).toObject().value("RetestOf").isNull());
}

TEST_F(Serve, ApiTestsPagesThroughEveryTestSinceADayInDateOrder) {
    struct Case {
        QString query;
        QList<int> ids;
    };
    const HistoryFleet &f = station->fleet;
    const Case cases[] = {
        {"since=2026-11-20", {f.failed, f.longerPlate, f.lowerCase, f.retest, station->today}},
        {"since=2026-11-20&state=filed", {f.failed}},
        {"since=2026-01-01&state=unprocessed",
         {f.otherVehicle, f.longerPlate, f.lowerCase, f.retest, station->today}},
        {"since=2099-01-01", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // Pages of two: every test once, in the order of date and Id.
        QList<int> seen;
        QString next = "/api/tests?" + c.query + "&limit=2";
        for (int page = 0; page < 10 && !next.isEmpty(); ++page) {
            const HttpAnswer answer = get(next);
            ASSERT_EQ(answer.status, 200) << answer.body.toStdString();
            const QJsonArray tests = answer.json().value("Tests").toArray();
            EXPECT_LE(tests.size(), 2);
            for (const QJsonValue &test : tests)
                seen << test.toObject().value("Id").toInt();
            next = answer.json().value("Next").toString();
        }
        EXPECT_EQ(seen, c.ids);
    }
    const QJsonObject first = get("/api/tests?since=2026-11-22&state=unprocessed&limit=1")
                                  .json()
                                  .value("Tests")
                                  .toArray()
                                  .at(0)
                                  .toObject();
    EXPECT_EQ(first.value("Kennzeichen").toString(), f.plate + "0");
    EXPECT_EQ(first.value("Km").toDouble(), 98765.5);
    EXPECT_EQ(first.value("Datum").toString(), "2026-11-22");
}

TEST_F(Serve, ParametersAndPathTricksAreRefusedAsJsonErrors) {
    const QByteArray before = station->databaseDigest();
    struct Case {
        QString path;
        int status;
        QString error; // part of the error's text
    };
    const Case cases[] = {
        {"/api/tests/abc", 400, "test Id"},
        {"/api/tests/0", 400, "test Id"},
        {"/api/tests/-1", 400, "test Id"},
        {"/api/tests/99999999999", 400, "test Id"},
        {"/api/tests/1%3BDROP%20TABLE%20Messungen", 400, "test Id"},
        {"/api/tests/424242", 404, "no test has the Id 424242"},
        {"/api/tests/1?verbose=1", 400, "unknown parameter"},
        {"/api/tests?since=2026-01-01&since=2026-02-01", 400, "twice"},
        {"/api/tests", 400, "since is needed"},
        {"/api/tests?since=2026-02-30", 400, "YYYY-MM-DD"},
        {"/api/tests?since=2026-01-01%27%20OR%201%3D1--", 400, "YYYY-MM-DD"},
        {"/api/tests?since=2026-01-01&state=deleted", 400, "all, unprocessed, filed"},
        {"/api/tests?since=2026-01-01&limit=100000", 400, "limit"},
        {"/api/tests?since=2026-01-01&after=424242", 400, "after names no stored test"},
        {"/api/tests/1/report.pdf", 400, "kind is needed"},
        {"/api/tests/1/report.pdf?kind=secret", 400, "numeric, curves, bars"},
        {"/api/tests/1/report.png?kind=numeric&dpi=5000", 400, "dpi"},
        {"/api/tests/1/report.pdf?kind=numeric&dpi=100", 400, "unknown parameter"},
        {"/api/tests/1/report.exe?kind=numeric", 404, "no page"},
        {"/tests/..%2F..%2F..%2Fetc%2Fpasswd", 400, "test Id"},
        {"/../../../../etc/passwd", 404, "no page"},
        {"/style.css/../../kovadb/kovadb.sqlite", 404, "no page"},
        {"/%2e%2e/kovadb/kovadb.sqlite", 404, "no page"},
        {"/kovadb/kovadb.sqlite", 404, "no page"},
        {"/api//tests", 404, "no page"},
        {"/vehicles/" + QString(21, 'A') + "/history", 400, "registration"},
        {"/vehicles/AB%0D%0ASet-Cookie:x/history", 400, "control character"},
        {"/search?q=" + QString(41, 'x'), 400, "at most 40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const HttpAnswer answer = get(c.path);
        EXPECT_EQ(answer.status, c.status) << answer.body.toStdString();
        EXPECT_TRUE(answer.header("content-type").startsWith("application/json"));
        const QJsonObject error = answer.json();
        EXPECT_EQ(error.value("Status").toInt(), c.status);
        EXPECT_TRUE(error.value("Error").toString().contains(c.error))
            << error.value("Error").toString().toStdString();
    }
    // Texts that would be SQL are matched as values: nothing found, nothing changed.
    for (const QString &reg :
         {QStringLiteral("x'%20OR%20'1'%3D'1"), QStringLiteral("a'%3BDROP%20TABLE%20Kfz--")}) {
        const HttpAnswer answer = get("/api/vehicles/" + reg + "/history");
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.json().value("Tests").toArray().isEmpty()) << answer.body.toStdString();
    }
    // The wildcards of a search are characters like any other.
    EXPECT_TRUE(get("/search?q=%25").body.contains("Keine Tests"));
    EXPECT_TRUE(get("/search?q=_").body.contains("Keine Tests"));
    EXPECT_FALSE(get("/search?q=RO-MS").body.contains("Keine Tests"));
    EXPECT_EQ(station->databaseDigest(), before);
}

TEST_F(Serve, WithoutATokenOnlyRequestsNamingThisMachineAreAnswered) {
    struct Case {
        QString host;
        int status;
    };
    const Case cases[] = {
        {"127.0.0.1", 200},        {"localhost:8080", 200},    {"LOCALHOST", 200},
        {"[::1]:8080", 200},       {"10.1.2.3:80", 200},       {"station.example", 403},
        {"127.0.0.1.nip.io", 403}, {"evil.example:8080", 403}, {"", 403},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        const HttpAnswer answer = get(QStringLiteral("/api/tests/%1").arg(station->fleet.failed),
                                      {"-H", "Host: " + c.host});
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 403) {
            EXPECT_FALSE(answer.body.contains("Kennzeichen"));
        }
    }
}

TEST_F(Serve, OnlyGetAndHeadAreAnsweredAndNoRequestChangesTheStation) {
    const QByteArray before = station->databaseDigest();
    const QString id = QString::number(station->fleet.otherVehicle);
    for (const char *method : {"POST", "PUT", "DELETE", "PATCH"}) {
        const HttpAnswer answer = get("/api/tests/" + id, {"-X", method});
        EXPECT_EQ(answer.status, 405) << method;
        EXPECT_EQ(answer.header("allow"), "get, head");
    }
    const HttpAnswer head = get("/api/tests/" + id, {"-I"});
    EXPECT_EQ(head.status, 200);
    EXPECT_GT(head.header("content-length").toInt(), 1000);
    EXPECT_TRUE(head.body.isEmpty());
    // Loading a test whose vehicle has no row would create that row in the assistant: the server
    // reads through a read-only connection, so the database stays as it was, byte for byte.
    EXPECT_EQ(get("/tests/" + id).status, 200);
    EXPECT_EQ(get("/tests/" + id + "/report.pdf?kind=numeric").status, 200);
    EXPECT_EQ(station->databaseDigest(), before);
}

TEST_F(Serve, ReportsAreRenderedAsPrintedAtTheAskedResolution) {
    const QString id = QString::number(station->fleet.failed);
    for (const int dpi : {72, 150}) {
        const HttpAnswer answer =
            get(QStringLiteral("/api/tests/%1/report.png?kind=numeric&dpi=%2").arg(id).arg(dpi));
        ASSERT_EQ(answer.status, 200);
        const QImage page = QImage::fromData(answer.body, "PNG");
        EXPECT_EQ(page.width(), qRound(21.0 / 2.54 * dpi));
        EXPECT_EQ(page.height(), qRound(29.7 / 2.54 * dpi));
    }
    const HttpAnswer pdf = get("/api/tests/" + id + "/report.pdf?kind=numeric");
    EXPECT_TRUE(pdf.header("content-disposition").contains("ro-ms 412.pdf"))
        << pdf.header("content-disposition").toStdString();
    // The PDF of kovactl report and of the server carry the same page.
    const QString file = station->dir.filePath("report.pdf");
    int exitCode = -1;
    RunKovactl(station->path(), {"report", id, "--kind", "numeric", "--pdf", file}, &exitCode);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(pdf.body.size() / 1000, ReadFileBytes(file).size() / 1000);
}

TEST_F(Serve, PagesSpeakTheStationsLanguage) {
    struct Case {
        QString lang;
        QByteArray today, search, history;
    };
    const Case cases[] = {{"de", "Heutige Tests", "Suchen", "Nachtest zu"},
                          {"en", "Today's tests", "Search", "Re-test of"},
                          {"fr", "Tests du jour", "Rechercher", "Contre-visite du"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lang.toStdString());
        Server localised;
        ASSERT_TRUE(
            localised.start(station->path(), {"--listen", "127.0.0.1:0"}, {"--lang", c.lang}));
        const HttpAnswer today = Curl(localised.url("/"));
        EXPECT_TRUE(today.body.contains("<html lang=\"" + c.lang.toLatin1() + "\""));
        EXPECT_TRUE(today.body.contains(QString::fromUtf8(c.today).toHtmlEscaped().toUtf8()));
        EXPECT_TRUE(today.body.contains(">" + c.search + "</button>"));
        EXPECT_TRUE(Curl(localised.url("/vehicles/RO-MS%20412/history")).body.contains(c.history));
    }
}

TEST_F(Serve, TheHistoryPageShowsTheRetestBesideTheTestItRepeats) {
    const HttpAnswer page = get("/vehicles/RO-MS%20412/history");
    ASSERT_EQ(page.status, 200);
    // Newest first, each leading to its test; the re-test's better front axle marked.
    const qsizetype retest =
        page.body.indexOf("/tests/" + QByteArray::number(station->fleet.retest));
    const qsizetype failed =
        page.body.indexOf("/tests/" + QByteArray::number(station->fleet.failed));
    const qsizetype yearly =
        page.body.indexOf("/tests/" + QByteArray::number(station->fleet.yearly));
    ASSERT_GE(retest, 0);
    EXPECT_LT(retest, failed);
    EXPECT_LT(failed, yearly);
    EXPECT_TRUE(page.body.contains("class=\"pass better\""));
    EXPECT_TRUE(page.body.contains("class=\"fail\""));
    // Another vehicle's tests, of a registration only alike, are not in it.
    EXPECT_FALSE(
        page.body.contains("/tests/" + QByteArray::number(station->fleet.lowerCase) + "\""));
}

TEST_F(Serve, ATestPageShowsVehicleVerdictsFiguresChartAndReports) {
    const QByteArray id = QByteArray::number(station->fleet.failed);
    const HttpAnswer page = get("/tests/" + id);
    ASSERT_EQ(page.status, 200);
    for (const QByteArray &part : QList<QByteArray>{
             "RO-MS 412", "Muster", "nicht bestanden", "Messwerte", "/tests/" + id + "/chart.png",
             "report.pdf?kind=numeric", "report.png?kind=bars", "/vehicles/RO-MS%20412/history"})
        EXPECT_TRUE(page.body.contains(part)) << part.toStdString();
    // No script, nothing from elsewhere.
    EXPECT_FALSE(page.body.contains("<script"));
    EXPECT_FALSE(page.body.contains("http://"));
    EXPECT_FALSE(page.body.contains("https://"));
    EXPECT_TRUE(page.header("content-security-policy").contains("default-src 'none'"));
    const QImage chart = QImage::fromData(get("/tests/" + id + "/chart.png").body, "PNG");
    EXPECT_GT(chart.width(), 500);
    EXPECT_GT(chart.height(), 200);
    EXPECT_LT(chart.height(), chart.width());
}

// A file only its owner may read, holding the token.
QString TokenFile(const QTemporaryDir &dir, const QByteArray &token, QFile::Permissions mode) {
    const QString path = dir.filePath(QStringLiteral("token"));
    QFile::remove(path);
    WriteFileBytes(path, token + '\n');
    QFile::setPermissions(path, mode);
    return path;
}

TEST(ServeStart, UnsafeSettingsAreRefusedAtStart) {
    ServeStation station;
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    const QString goodToken = TokenFile(station.dir, "0123456789abcdef0123", owner);
    QTemporaryDir other;
    const QString shared = TokenFile(other, "0123456789abcdef0123", owner | QFile::ReadOther);
    QTemporaryDir shortDir;
    const QString shortToken = TokenFile(shortDir, "short", owner);
    const Case cases[] = {
        {{"--listen", "0.0.0.0:0"}, 1, "--token-file"},
        {{"--listen", "[::]:0"}, 1, "--token-file"},
        {{"--listen", "0.0.0.0:0", "--token-file", shared}, 1, "chmod 600"},
        {{"--listen", "127.0.0.1:0", "--token-file", shortToken}, 1, "shorter than 16"},
        {{"--listen", "127.0.0.1:0", "--token-file", station.dir.filePath("none")},
         1,
         "does not exist"},
        {{"--listen", "127.0.0.1:0", "--tls-cert", goodToken}, 2, "go together"},
        {{"--listen", "127.0.0.1"}, 2, "ADDRESS:PORT"},
        {{"--listen", "localhost:70000"}, 2, "65535"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        int exitCode = -1;
        const QByteArray out = RunKovactl(station.path(), QStringList{"serve"} + c.args, &exitCode);
        EXPECT_EQ(exitCode, c.exitCode);
        EXPECT_TRUE(out.contains(c.says.toUtf8())) << out.toStdString();
        EXPECT_FALSE(out.contains("serving"));
    }
}

TEST(ServeToken, OnlyTheRightTokenOpensTheStation) {
    ServeStation station;
    const QByteArray token = "s3cret-token-0123456789";
    const QString file = TokenFile(station.dir, token, QFile::ReadOwner | QFile::WriteOwner);
    Server server;
    ASSERT_TRUE(server.start(station.path(), {"--listen", "127.0.0.1:0", "--token-file", file}))
        << server.failure().toStdString();
    const QString url = server.url(QStringLiteral("/api/tests/%1").arg(station.fleet.failed));
    struct Case {
        QStringList args;
        int status;
    };
    const Case cases[] = {
        {{}, 401},
        {{"-H", "Authorization: Bearer wrong-token-0123456789"}, 401},
        {{"-H", "Authorization: Bearer " + token.left(token.size() - 1)}, 401},
        {{"-H", "Authorization: Bearer " + token + "x"}, 401},
        {{"-u", "any:wrong"}, 401},
        {{"-H", "Authorization: Bearer " + token}, 200},
        {{"-u", "reception:" + token}, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const HttpAnswer answer = Curl(url, c.args);
        EXPECT_EQ(answer.status, c.status);
        if (c.status == 401) {
            EXPECT_TRUE(answer.header("www-authenticate").startsWith("basic"));
            EXPECT_EQ(answer.json().value("Status").toInt(), 401);
            EXPECT_FALSE(answer.body.contains("Kennzeichen"));
        }
    }
    // Unknown paths ask for the token too: nothing is told before it.
    EXPECT_EQ(Curl(server.url("/nothing-here")).status, 401);
}

TEST(ServeTls, CertificateFilesMakeTheServerSpeakTls) {
    ServeStation station;
    const QString cert = station.dir.filePath("cert.pem");
    const QString key = station.dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                              "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                              "-keyout", key, "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    Server server;
    ASSERT_TRUE(server.start(station.path(),
                             {"--listen", "127.0.0.1:0", "--tls-cert", cert, "--tls-key", key}))
        << server.failure().toStdString();
    const QString path = QStringLiteral("/api/tests/%1").arg(station.fleet.failed);
    EXPECT_TRUE(server.url(path).startsWith("https://"));
    const HttpAnswer answer = Curl(server.url(path), {"--cacert", cert});
    EXPECT_EQ(answer.status, 200) << answer.curlError.toStdString();
    EXPECT_EQ(answer.json().value("Id").toInt(), station.fleet.failed);
    // Plain HTTP to the TLS port gets no answer of the station.
    const HttpAnswer plain = Curl(
        QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(path), {"--max-time", "5"});
    EXPECT_NE(plain.status, 200);
    EXPECT_FALSE(plain.body.contains("Kennzeichen"));
}

// A raw TCP client that writes what it is given and reads what comes back.
class RawClient {
public:
    explicit RawClient(quint16 port) {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(m_socket.waitForConnected(5000));
    }
    void send(const QByteArray &bytes) {
        m_socket.write(bytes);
        while (m_socket.bytesToWrite() > 0 && m_socket.state() == QAbstractSocket::ConnectedState)
            m_socket.waitForBytesWritten(1000);
    }
    // Everything that came back until the server closed or the time ran out.
    QByteArray readUntilClosed(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (m_socket.state() == QAbstractSocket::ConnectedState && timer.elapsed() < ms) {
            m_socket.waitForReadyRead(100);
            m_received += m_socket.readAll();
        }
        m_received += m_socket.readAll();
        return m_received;
    }
    QByteArray received() {
        m_socket.waitForReadyRead(10);
        m_received += m_socket.readAll();
        return m_received;
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

TEST(ServeLimits, ATenMegabyteRequestIsRefusedAndTheServerGoesOn) {
    ServeStation station;
    Server server;
    ASSERT_TRUE(server.start(station.path(), {"--listen", "127.0.0.1:0"}));
    const QByteArray tenMb(10 * 1024 * 1024, 'x');
    struct Case {
        const char *what;
        QByteArray request;
    };
    const Case cases[] = {
        {"body", "POST /api/tests/1 HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                     QByteArray::number(tenMb.size()) + "\r\n\r\n" + tenMb},
        {"headers", "GET /api/tests/1 HTTP/1.1\r\nHost: x\r\nX-Filler: " + tenMb + "\r\n\r\n"},
        {"path", "GET /api/tests/" + tenMb + " HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server.port());
        client.send(c.request);
        const QByteArray answer = client.readUntilClosed(20000);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 413")) << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains("\"Status\": 413"));
        EXPECT_FALSE(client.connected());
    }
    // With curl as well, and the server answers the next client as before.
    const QString file = station.dir.filePath("ten-mb");
    WriteFileBytes(file, tenMb);
    const HttpAnswer curl =
        Curl(server.url("/api/tests/1"), {"-X", "GET", "--data-binary", "@" + file});
    EXPECT_EQ(curl.status, 413) << curl.curlError.toStdString();
    EXPECT_EQ(Curl(server.url(QStringLiteral("/api/tests/%1").arg(station.fleet.failed))).status,
              200);
    EXPECT_TRUE(server.running());
}

TEST(ServeLimits, AClientSendingOneByteASecondHoldsNobodyElse) {
    ServeStation station;
    Server server;
    ASSERT_TRUE(
        server.start(station.path(), {"--listen", "127.0.0.1:0", "--request-timeout", "4"}));
    const QByteArray request = "GET /api/tests/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    RawClient slow(server.port());
    const QString url = server.url(QStringLiteral("/api/tests/%1").arg(station.fleet.failed));
    // Three seconds of one byte a second; in each, other clients are answered in full.
    for (int second = 0; second < 3; ++second) {
        QElapsedTimer timer;
        timer.start();
        slow.send(request.mid(second, 1));
        for (int i = 0; i < 3; ++i) {
            const HttpAnswer answer = Curl(url);
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(answer.json().value("Id").toInt(), station.fleet.failed);
        }
        EXPECT_TRUE(slow.received().isEmpty());
        QThread::msleep(ulong(std::max<qint64>(0, 1000 - timer.elapsed())));
    }
    // The slow request never arrives whole: it is answered 408 when its time is up, and closed.
    const QByteArray answer = slow.readUntilClosed(10000);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 408")) << answer.toStdString();
    EXPECT_FALSE(slow.connected());
    EXPECT_EQ(Curl(url).status, 200);
}

// The same server on either driver: the station's alias names a SQLite folder or a PostgreSQL
// database, and the server reads it through read-only connections.
class ServeDrivers : public testing::TestWithParam<std::string> {
protected:
    TestDatabase testDb{GetParam()};
    QTemporaryDir dir;
};

INSTANTIATE_TEST_SUITE_P(Drivers, ServeDrivers, testing::ValuesIn(TestDrivers()), DriverName);

TEST_P(ServeDrivers, TheServerReadsTheStationOfEitherDriverWithoutChangingIt) {
    if (testDb.skipped())
        GTEST_SKIP() << TestDatabase::SkipReason;
    HistoryFleet fleet;
    {
        std::unique_ptr<KovaDatabase> database = testDb.open();
        fleet = StoreHistoryFleet(*database);
    }
    testDb.writeAlias(dir.filePath("config/kova/engine.conf"), KovaAliasName);
    Server server;
    ASSERT_TRUE(server.start(dir.path(), {"--listen", "127.0.0.1:0"}))
        << server.failure().toStdString();
    const HttpAnswer test =
        Curl(server.url(QStringLiteral("/api/tests/%1").arg(fleet.otherVehicle)));
    ASSERT_EQ(test.status, 200) << test.body.toStdString();
    EXPECT_EQ(test.json().value("Kennzeichen").toString(), "B-XY 77");
    EXPECT_EQ(Curl(server.url("/search?q=muster")).body.count("/tests/"), 3);
    const HttpAnswer history = Curl(server.url("/api/vehicles/RO-MS%20412/history"));
    EXPECT_EQ(history.json().value("Tests").toArray().size(), 3);
    // Loading the test of a vehicle without a row wrote none; kovactl show, which loads it as
    // the assistant does, writes it.
    std::unique_ptr<KovaDatabase> database = testDb.open();
    const auto vehicles = [&database] {
        QSqlQuery query = database->prepare(QStringLiteral("SELECT COUNT(*) FROM Kfz"));
        database->exec(query);
        return query.next() ? query.value(0).toInt() : -1;
    };
    EXPECT_EQ(vehicles(), 1);
    const QJsonDocument shown = QJsonDocument::fromJson(
        RunKovactl(dir.path(), {"show", QString::number(fleet.otherVehicle)}));
    EXPECT_EQ(QJsonDocument::fromJson(test.body), shown);
    EXPECT_EQ(vehicles(), 2);
}

} // namespace
