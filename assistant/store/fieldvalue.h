// Conversions between field values and the program's texts and numbers: decimal comma, ISO
// dates in the tables, an empty field read as empty text or 0.
#pragma once

#include "schema.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <optional>

// A number written with the decimal comma ("1234,5"); no thousands separators. nullopt when the
// text, trimmed, is not such a number.
std::optional<double> ParseCommaNumber(const QString &text);
// The shortest text that reads back as the same number, with the decimal comma.
QString FormatCommaNumber(double value);

// Reading a value as the engine returned it. A NULL value reads as empty text, 0, an invalid
// date or time, or no bytes. A text that is not a number throws when read as a number.
QString ValueAsText(const QVariant &value);
int32_t ValueAsInt(const QVariant &value);
double ValueAsDouble(const QVariant &value);
QDate ValueAsDate(const QVariant &value);
QTime ValueAsTime(const QVariant &value);
QByteArray ValueAsBytes(const QVariant &value);

// The value to store in a field of this kind. Texts are cut to the field's length; a text given
// for a number, date or time is converted (empty text stores an empty field) and throws when it
// cannot be; Windows-1252 bytes are stored for a text given to a blob.
QVariant ValueForField(const FieldDef &field, const QVariant &value);

// The typed reads of a field by name that tables and queries share. Row is the class that
// derives from this and offers fieldValue(name): the value of that field in its current row.
template <typename Row> class FieldReads {
public:
    QString fieldText(const QString &name) const { // numbers with the decimal comma
        return ValueAsText(row().fieldValue(name));
    }
    int32_t fieldInt(const QString &name) const { return ValueAsInt(row().fieldValue(name)); }
    double fieldDouble(const QString &name) const { return ValueAsDouble(row().fieldValue(name)); }
    QDate fieldDate(const QString &name) const { return ValueAsDate(row().fieldValue(name)); }
    QTime fieldTime(const QString &name) const { return ValueAsTime(row().fieldValue(name)); }
    QByteArray fieldBytes(const QString &name) const {
        return ValueAsBytes(row().fieldValue(name));
    }

private:
    const Row &row() const { return static_cast<const Row &>(*this); }
};
