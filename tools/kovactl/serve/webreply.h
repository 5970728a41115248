// One answer of the web face: status, type, body and the headers of its own; errors as a JSON
// object with the status and the error's own text.
#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

struct WebReply {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // The connection is closed once the answer is sent.
    bool close = false;
};

// {"Status": 404, "Error": "no test has the Id 17"}
WebReply ErrorReply(int status, const QString &text);
WebReply JsonReply(const QByteArray &json);
WebReply HtmlReply(const QByteArray &html);
// The reason phrase of a status, for the status line.
QByteArray StatusPhrase(int status);
