// Field value conversions.
#include "fieldvalue.h"

#include "base/codepage.h"
#include "base/error.h"
#include "base/rounding.h"
#include "settings/say.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// These are the forms the engine stores dates and times in, used both for reading and for writing.
const QString IsoDate = QStringLiteral("yyyy-MM-dd");
const QString IsoTime = QStringLiteral("HH:mm:ss");

// Bools, strings and byte arrays are not numeric here, so callers send them down their text paths.
bool IsNumeric(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

std::optional<int64_t> ParseInteger(const QString &text) {
    // The pattern rejects inner blanks, points, commas and empty text before conversion.
    // toLongLong then fails only past 64 bits, which also gives none. For example, " +0042 " gives
    // 42.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

// txtNotAnInteger or txtNotAFloat.
KovaError NotANumber(const QString &text, LangRow what) {
    return KovaError(Say(what, text));
}

// The range is compared as a double, so 3e9, NaN or an infinite value throws instead of wrapping.
// shown is the text put in the message.
int32_t CheckedInt32(double number, const QString &shown) {
    if (!std::isfinite(number) || number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
        throw KovaError(Say(txtOutOfIntegerRange, shown));
    return int32_t(number);
}

} // namespace

std::optional<double> ParseCommaNumber(const QString &text) {
    // Only a comma separates decimals: "1,5" gives 1.5, ",5" gives 0.5, "1," gives 1 and "-2,5e3"
    // gives -2500. "1.5" and "1 000" do not match.
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    // After the comma becomes a point, the text is read with the C locale, so the user's locale
    // has no effect.
    const double number = QLocale::c().toDouble(trimmed, &ok);
    // An out-of-range text such as "1e400" gives none.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString FormatCommaNumber(double value) {
    // Whole numbers (a mileage, an Id) are written as they are, without the round trip below:
    // lists print one per row.
    constexpr double WholeNumbersBelow = 1e15; // from here on 'g' writes an exponent
    // For example, 42.0 gives "42" and -3.0 gives "-3". NaN fails the equality and takes the path
    // below.
    if (value == std::trunc(value) && std::fabs(value) < WholeNumbersBelow)
        return QString::number(qint64(value));
    // 0.1 gives "0,1". The sum 0.1+0.2 gives "0.3" at 15 digits, which reads back as a different
    // double, so the 17-digit "0,30000000000000004" is used.
    QString text = QString::number(value, 'g', 15);
    if (QString::number(text.toDouble(), 'g', 17) != QString::number(value, 'g', 17))
        text = QString::number(value, 'g', 17);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

QString ValueAsText(const QVariant &value) {
    // A null value gives a null string, which callers treat as empty.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatCommaNumber(value.toDouble());
    case QMetaType::QByteArray:
        return FromCp1252(value.toByteArray());
    case QMetaType::QDate:
        return value.toDate().toString(IsoDate);
    case QMetaType::QTime:
        return value.toTime().toString(IsoTime);
    default:
        return value.toString();
    }
}

int32_t ValueAsInt(const QVariant &value) {
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return CheckedInt32(double(RoundHalfEven(value.toDouble())), ValueAsText(value));
    if (IsNumeric(value))
        return CheckedInt32(double(value.toLongLong()), value.toString());
    const QString text = ValueAsText(value);
    // Blank text counts as 0, like null. "12,5" fails ParseInteger and throws txtNotAnInteger.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<int64_t> number = ParseInteger(text);
    if (!number)
        throw NotANumber(text, txtNotAnInteger);
    return CheckedInt32(double(*number), text);
}

double ValueAsDouble(const QVariant &value) {
    if (value.isNull())
        return 0;
    if (IsNumeric(value))
        return value.toDouble();
    const QString text = ValueAsText(value);
    // Blank text gives 0. Numbers must use the comma form, so "2,5" gives 2.5 and "2.5" throws
    // txtNotAFloat.
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> number = ParseCommaNumber(text);
    if (!number)
        throw NotANumber(text, txtNotAFloat);
    return *number;
}

namespace {

// The number of the digits at text[from .. from + count - 1]; -1 when one of them is no digit.
int DigitsAt(const QString &text, int from, int count) {
    // Callers check the text's length first, so every index is in range. For example, "12:05:30"
    // from position 3 with count 2 gives 5.
    int number = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c - u'0');
    }
    return number;
}

// "yyyy-MM-dd" and "HH:mm:ss" as the engine stores them are read directly; the general parser
// (which any other form goes to) costs more than the rest of a list cell together.
bool IsCanonical(const QString &text, int length, char separator, std::initializer_list<int> at) {
    // Only the length and the separator positions are checked here; DigitsAt checks the digits.
    if (text.size() != length)
        return false;
    for (int i : at)
        if (text[i] != QLatin1Char(separator))
            return false;
    return true;
}

} // namespace

QDate ValueAsDate(const QVariant &value) {
    if (value.isNull())
        return QDate();
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate();
    const QString text = value.toString().trimmed();
    if (IsCanonical(text, 10, '-', {4, 7})) {
        const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2),
                  day = DigitsAt(text, 8, 2);
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day); // invalid for a day the calendar has not
    }
    // Texts outside the fast path, or with a non-digit where a digit belongs, are left to the
    // general parser.
    return QDate::fromString(text, IsoDate);
}

QTime ValueAsTime(const QVariant &value) {
    if (value.isNull())
        return QTime();
    if (value.typeId() == QMetaType::QTime || value.typeId() == QMetaType::QDateTime)
        return value.toTime();
    const QString text = value.toString().trimmed();
    if (IsCanonical(text, 8, ':', {2, 5})) {
        const int hour = DigitsAt(text, 0, 2), minute = DigitsAt(text, 3, 2),
                  second = DigitsAt(text, 6, 2);
        if (hour >= 0 && minute >= 0 && second >= 0)
            return QTime(hour, minute, second); // invalid past 23:59:59
    }
    return QTime::fromString(text, IsoTime);
}

QByteArray ValueAsBytes(const QVariant &value) {
    if (value.isNull())
        return QByteArray();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return ToCp1252(ValueAsText(value));
}

QVariant ValueForField(const FieldDef &field, const QVariant &value) {
    // Only a QString value can be blank; any other non-null value is never empty.
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    const bool empty = value.isNull() || (isText && text.trimmed().isEmpty());
    switch (field.kind) {
    case FieldKind::AutoIncrement:
        // Writing an auto-increment field is always refused, whatever the value.
        throw KovaError(Say(txtFieldNotModifiable, field.name));
    case FieldKind::Text: {
        // An empty text is stored as '' rather than NULL, so that equality in SQL finds it.
        const QString stored = ValueAsText(value).left(field.length);
        return stored.isNull() ? QString(0, QChar()) : stored;
    }
    case FieldKind::Integer: {
        if (empty)
            return QVariant();
        if (isText) {
            // For example, "42" gives 42, while "4,2" or " " inside digits throws txtNotAnInteger.
            const std::optional<int64_t> number = ParseInteger(text);
            if (!number)
                throw NotANumber(text, txtNotAnInteger);
            return qlonglong(CheckedInt32(double(*number), text));
        }
        const double number = value.toDouble();
        // A whole double such as 2.0 gives 2. 2.5 or a bool throws txtNotAnInteger.
        if (!IsNumeric(value) || number != std::trunc(number))
            throw NotANumber(ValueAsText(value), txtNotAnInteger);
        return qlonglong(CheckedInt32(number, ValueAsText(value)));
    }
    case FieldKind::Float: {
        if (empty)
            return QVariant();
        // NaN and infinite doubles fall through; formatted as text, they fail ParseCommaNumber and
        // throw.
        if (!isText && IsNumeric(value) && std::isfinite(value.toDouble()))
            return value.toDouble();
        const std::optional<double> number = ParseCommaNumber(ValueAsText(value));
        if (!number)
            throw NotANumber(ValueAsText(value), txtNotAFloat);
        return *number;
    }
    case FieldKind::Date: {
        if (empty)
            return QVariant();
        QDate date = ValueAsDate(value);
        if (!date.isValid() && isText)
            date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid())
            throw KovaError(Say(txtNotADate, ValueAsText(value)));
        return date.toString(IsoDate);
    }
    case FieldKind::Time: {
        if (empty)
            return QVariant();
        const QTime time = ValueAsTime(value);
        if (!time.isValid())
            throw KovaError(Say(txtNotATime, ValueAsText(value)));
        return time.toString(IsoTime);
    }
    case FieldKind::Blob:
        // A null value becomes a variant holding an empty byte array rather than an empty variant.
        if (value.isNull())
            return QVariant(QByteArray());
        return ValueAsBytes(value);
    }
    return QVariant();
}
