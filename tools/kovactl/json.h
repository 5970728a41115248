// JSON as kovactl writes it: members in the order they were added, numbers with a decimal
// point, texts escaped.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// A JSON value that keeps its members in the order they were added, so the output reads in the
// order of the documented contract.
struct Json {
    enum class Kind { Scalar, Array, Object };
    Kind kind = Kind::Scalar;
    QString scalar = QStringLiteral("null"); // JSON text of a scalar
    std::vector<Json> items;
    std::vector<std::pair<QString, Json>> members;

    static Json Raw(QString text) {
        Json json;
        json.scalar = std::move(text);
        return json;
    }
    static Json Null() { return Json(); }
    static Json Object() {
        Json json;
        json.kind = Kind::Object;
        return json;
    }
    static Json Array() {
        Json json;
        json.kind = Kind::Array;
        return json;
    }

    Json &add(const QString &key, Json value) {
        members.emplace_back(key, std::move(value));
        return *this;
    }
    Json &push(Json value) {
        items.push_back(std::move(value));
        return *this;
    }

    QString render(int indent = 0) const;
    // Appends the JSON text to out.
    void renderTo(QString &out, int indent = 0) const;
};

// A JSON string literal of the text.
QString Quoted(const QString &text);
Json Str(const QString &text);
Json Bool(bool value);
Json Int(int64_t value);
// A whole number without a decimal part.
Json Number(double value);
// A value of a floating-point field: always with a decimal part.
Json Dbl(double value);
