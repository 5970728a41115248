// kovactl serve: the station read-only on any screen of the network: pages in the station's
// language for people and a JSON interface for programs, answered by the same library as the
// other commands.
#include "app/reportservice.h"
#include "base/error.h"
#include "kovactl.h"
#include "options.h"
#include "webserver.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>

namespace {

constexpr quint16 DefaultPort = 8080;

// The options of serve with their defaults: localhost on 8080, no token, no TLS and a ten-second
// request timeout.
struct ServeOptions {
    QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    quint16 port = DefaultPort;
    QString tokenFile;
    QString tlsCert;
    QString tlsKey;
    int requestTimeoutS = 10;
};

// "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:8443"; the port may be 0 for any free one.
void ReadListen(const QString &text, ServeOptions &options) {
    // Group 1 holds a bracketed host, which IPv6 needs because its address contains colons; group
    // 2 holds any host without a colon; group 3 holds up to five digits of port.
    static const QRegularExpression form(
        QStringLiteral("^(?:\\[([^\\]]+)\\]|([^:]+)):([0-9]{1,5})$"));
    const QRegularExpressionMatch match = form.match(text);
    const QString host = match.hasMatch()
                             ? (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1))
                             : QString();
    const QHostAddress address(host == QLatin1String("localhost") ? QStringLiteral("127.0.0.1")
                                                                  : host);
    if (!match.hasMatch() || address.isNull())
        throw UsageError(QStringLiteral("--listen takes ADDRESS:PORT (an IP address, [IPv6]:PORT "
                                        "or localhost:PORT), not \"%1\"")
                             .arg(text)
                             .toStdString());
    options.address = address;
    // Five digits allow up to 99999; IntegerOption keeps the port within 0 to 65535.
    options.port =
        quint16(IntegerOption(QStringLiteral("--listen port"), match.captured(3), 0, 65535));
}

ServeOptions ParseOptions(KovactlContext &context, QStringList args) {
    ServeOptions options;
    // Every option takes a value, so options are read in pairs, and a trailing option without one
    // is wrong usage. Paths are resolved against the start folder because the process now runs in
    // the station folder.
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (args.isEmpty())
            throw UsageError(QStringLiteral("%1 needs a value").arg(option).toStdString());
        const QString value = args.takeFirst();
        if (option == QLatin1String("--listen"))
            ReadListen(value, options);
        else if (option == QLatin1String("--token-file"))
            options.tokenFile = CallerPath(context.callerDir, value);
        else if (option == QLatin1String("--tls-cert"))
            options.tlsCert = CallerPath(context.callerDir, value);
        else if (option == QLatin1String("--tls-key"))
            options.tlsKey = CallerPath(context.callerDir, value);
        else if (option == QLatin1String("--request-timeout"))
            options.requestTimeoutS = IntegerOption(option, value, 1, 600);
        else
            throw UsageError(QStringLiteral("unknown option %1").arg(option).toStdString());
    }
    // A certificate without a key, or a key without a certificate, is refused.
    if (options.tlsCert.isEmpty() != options.tlsKey.isEmpty())
        throw UsageError("--tls-cert and --tls-key go together");
    return options;
}

// The certificate (with the chain after it) and the key; the key file, like the token file, may be
// read by its owner alone.
QSslConfiguration ReadTls(const ServeOptions &options) {
    if (!QSslSocket::supportsSsl())
        throw KovaError(
            QStringLiteral("TLS is not available: %1").arg(QSslSocket::sslLibraryVersionString()));
    // All PEM certificates in the file are read in file order, so the server's own certificate
    // must come first; a file with none gives an empty list.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(options.tlsCert, QSsl::Pem);
    if (chain.isEmpty() || chain.first().isNull())
        throw KovaError(
            QStringLiteral("no PEM certificate can be read from %1").arg(options.tlsCert));
    const QFileInfo keyInfo(options.tlsKey);
    // The permission check runs only when the file exists; a missing key is reported by the open
    // below.
    if (keyInfo.exists() && (keyInfo.permissions() & (QFile::ReadGroup | QFile::ReadOther |
                                                      QFile::WriteGroup | QFile::WriteOther)))
        throw KovaError(QStringLiteral("the key file %1 may be read or written by others than its "
                                       "owner; allow its owner alone (chmod 600)")
                            .arg(options.tlsKey));
    QFile keyFile(options.tlsKey);
    if (!keyFile.open(QIODevice::ReadOnly))
        throw KovaError(QStringLiteral("cannot read the key file %1: %2")
                            .arg(options.tlsKey, keyFile.errorString()));
    const QByteArray pem = keyFile.readAll();
    QSslKey key;
    // RSA is tried first, then EC, and the first parse that succeeds is kept. An encrypted key
    // gives null, since no pass phrase is passed.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec})
        if (key.isNull())
            key = QSslKey(pem, algorithm, QSsl::Pem);
    if (key.isNull())
        throw KovaError(QStringLiteral("no unencrypted PEM key (RSA or EC) can be read from %1")
                            .arg(options.tlsKey));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificateChain(chain);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // Clients are not asked for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    return tls;
}

QString HostText(const QHostAddress &address) {
    // IPv6 addresses are bracketed so that the colon before the port in the printed URL is not
    // read as part of the address, as in [::1]:8080.
    return address.protocol() == QAbstractSocket::IPv6Protocol
               ? QLatin1Char('[') + address.toString() + QLatin1Char(']')
               : address.toString();
}

int RunServe(KovactlContext &context, const QStringList &args) {
    const ServeOptions options = ParseOptions(context, args);
    WebServerSetup setup;
    setup.workDir = context.workDir;
    // The token is read before the loopback check below, which passes only with a non-empty token
    // or a loopback address.
    if (!options.tokenFile.isEmpty())
        setup.token = ReadTokenFile(options.tokenFile);
    // Only this machine reaches a loopback address; any other needs the token.
    if (setup.token.isEmpty() && !options.address.isLoopback())
        throw KovaError(QStringLiteral("listening on %1 lets other machines in: give a token with "
                                       "--token-file FILE (a file only its owner may read)")
                            .arg(options.address.toString()));
    if (!options.tlsCert.isEmpty())
        setup.tls = ReadTls(options);
    // Listening beyond loopback without TLS is allowed, but it prints a warning on standard error.
    if (!setup.tls && !options.address.isLoopback())
        PrintWarning(QStringLiteral("without --tls-cert and --tls-key the token and the pages "
                                    "cross the network unencrypted"));
    // Seconds are converted to milliseconds: the default 10 gives 10000.
    setup.limits.requestTimeoutMs = options.requestTimeoutS * 1000;
    // Twice the ideal thread count, kept within 2 to 8: 1 thread gives 2, 3 give 6 and 16 give 8.
    setup.workers = std::clamp(QThread::idealThreadCount() * 2, 2, 8);

    // The state after start-up, and the database created with its tables as every command does;
    // the server itself then reads it through read-only connections only.
    AppState &state = context.prepareState();
    // The read-write database is opened once, as other commands do, to load the employee lines,
    // and the reset then closes it before the server starts.
    LoadEmployeeLines(state, context.openDatabase());
    context.database.reset();
    setup.ready = &state;

    WebServer server(std::move(setup));
    // With port 0 the system picks a free port; the port start returns is the one the printed URL
    // shows.
    const quint16 port = server.start(options.address, options.port);
    PrintLine(QStringLiteral("serving %1://%2:%3/")
                  .arg(options.tlsCert.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"),
                       HostText(options.address))
                  .arg(port));
    // Runs the event loop that serves requests; its return value becomes the exit status.
    return QCoreApplication::exec();
}

// paints is set, so the call runs in the full program's GUI application.
const KovactlRegistration registration({
    "serve",
    "serve [--listen ADDR:PORT] [--token-file FILE] [--tls-cert FILE --tls-key FILE] "
    "[--request-timeout S]",
    "the station read-only as web pages and a JSON interface (default 127.0.0.1:8080; any "
    "address but loopback needs a token file only its owner may read; see docs/api.md)",
    &RunServe,
    true,
});

} // namespace
