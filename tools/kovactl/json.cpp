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
    switch (kind) {
    case Kind::Scalar:
        return scalar;
    case Kind::Array: {
        QStringList parts;
        for (const Json &item : items)
            parts << item.render(indent);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Kind::Object:
        break;
    }
    if (members.empty())
        return QStringLiteral("{}");
    // Objects of objects one member per line; objects of scalars and arrays on one line.
    bool nested = false;
    for (const auto &member : members)
        nested = nested || member.second.kind == Kind::Object;
    QStringList parts;
    for (const auto &[key, value] : members)
        parts << Quoted(key) + QStringLiteral(": ") + value.render(indent + 2);
    if (!nested)
        return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
    const QString inner(indent + 2, QLatin1Char(' '));
    return QStringLiteral("{\n") + inner + parts.join(QStringLiteral(",\n") + inner) +
           QLatin1Char('\n') + QString(indent, QLatin1Char(' ')) + QLatin1Char('}');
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
    if (!std::isfinite(value))
        return Json::Null();
    return Json::Raw(QString::number(value, 'g', QLocale::FloatingPointShortest));
}
// A value of a floating-point field: always with a decimal part.
Json Dbl(double value) {
    if (!std::isfinite(value))
        return Json::Null();
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QLatin1String(".0");
    return Json::Raw(text);
}
