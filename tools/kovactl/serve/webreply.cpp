/*
 * Builds the web face's answers: an error as a one-line JSON object with its status and text, a
 * JSON or HTML body with its content type, and the reason phrase a status line carries.
 */
#include "webreply.h"

#include "json.h"

WebReply ErrorReply(int status, const QString &text) {
    WebReply reply;
    reply.status = status;
    reply.contentType = "application/json; charset=utf-8";
    reply.body =
        Json::Object().add("Status", Int(status)).add("Error", Str(text)).render().toUtf8() + '\n';
    return reply;
}

WebReply JsonReply(const QByteArray &json) {
    WebReply reply;
    reply.contentType = "application/json; charset=utf-8";
    reply.body = json;
    // A JSON body ends with exactly one newline, added only when it is absent, as ErrorReply's
    // bodies end.
    if (!reply.body.endsWith('\n'))
        reply.body += '\n';
    return reply;
}

WebReply HtmlReply(const QByteArray &html) {
    WebReply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html;
    return reply;
}

QByteArray StatusPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Content";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // A code outside this list still gets a phrase, so the status line is never left without one.
    default:
        return "Status";
    }
}
