/*
 * Builds JSON text from Json trees. Each scalar already holds its final text, made by Str, Bool,
 * Int, Number or Dbl. render walks arrays and objects recursively into one string. Objects keep
 * the order their members were added in, and their layout depends only on whether they hold other
 * objects.
 */
#include "json.h"

#include <QLocale>
#include <QStringList>
#include <cmath>

QString Quoted(const QString &text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString Json::render(int indent) const {
    QString out;
    out.reserve(4096);
    renderTo(out, indent);
    return out;
}

// Arrays always stay on one line, and their items are rendered with the same indent, so indent
// only matters for objects that break lines. Example: an object whose member a holds {"b": 1}
// renders as {, a newline, two spaces, "a": {"b": 1}, a newline and }.
void Json::renderTo(QString &out, int indent) const {
    switch (kind) {
    case Kind::Scalar:
        out += scalar;
        return;
    case Kind::Array: {
        out += QLatin1Char('[');
        for (size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out += QLatin1String(", ");
            items[i].renderTo(out, indent);
        }
        out += QLatin1Char(']');
        return;
    }
    case Kind::Object:
        break;
    }
    if (members.empty()) {
        out += QLatin1String("{}");
        return;
    }
    // Objects of objects one member per line; objects of scalars and arrays on one line.
    bool nested = false;
    for (const auto &member : members)
        nested = nested || member.second.kind == Kind::Object;
    const auto newline = [&out](int spaces) {
        out += QLatin1Char('\n');
        out += QString(spaces, QLatin1Char(' '));
    };
    out += QLatin1Char('{');
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0)
            out += nested ? QLatin1String(",") : QLatin1String(", ");
        if (nested)
            newline(indent + 2);
        out += Quoted(members[i].first);
        out += QLatin1String(": ");
        members[i].second.renderTo(out, indent + 2);
    }
    if (nested)
        newline(indent);
    out += QLatin1Char('}');
}

Json Str(const QString &text) {
    return Json::Raw(Quoted(text));
}
Json Bool(bool value) {
    return Json::Raw(value ? QStringLiteral("true") : QStringLiteral("false"));
}
Json Int(int64_t value) {
    return Json::Raw(QString::number(value));
}
// A whole number without a decimal part.
Json Number(double value) {
    // NaN and infinities have no JSON form, so they become null.
    if (!std::isfinite(value))
        return Json::Null();
    return Json::Raw(QString::number(value, 'g', QLocale::FloatingPointShortest));
}
// A value of a floating-point field: always with a decimal part.
Json Dbl(double value) {
    if (!std::isfinite(value))
        return Json::Null();
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // The shortest text of 3.0 is "3", which becomes "3.0"; texts such as "2.5" and "1e+20"
    // already read as floating point and stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return Json::Raw(text);
}
