/*
 * Words a Said tree recursively: each argument is worded first, then the row's text, from the
 * reader's table or the stored English, gets those results put into its places, while a plain Said
 * is just its own text. Mapped rebuilds the same tree and changes only the plain leaves.
 */
#include "base/said.h"

#include <QStringList>

Said::Said(QString plain) : m_text(std::move(plain)) {}

Said::Said(int row, QString english, std::vector<Said> args)
    : m_row(row), m_text(std::move(english)), m_args(std::move(args)) {}

QString Said::Worded(const std::function<QString(int row)> &rowText) const {
    if (isPlain())
        return m_text;
    QStringList texts;
    for (const Said &arg : m_args)
        texts << arg.Worded(rowText);
    return FillPlaces(rowText(m_row), texts);
}

QString Said::English() const {
    if (isPlain())
        return m_text;
    QStringList texts;
    for (const Said &arg : m_args)
        texts << arg.English();
    return FillPlaces(m_text, texts);
}

Said Said::Mapped(const std::function<QString(const QString &plain)> &plain) const {
    if (isPlain())
        return Said(plain(m_text));
    std::vector<Said> args;
    args.reserve(m_args.size());
    for (const Said &arg : m_args)
        args.push_back(arg.Mapped(plain));
    return Said(m_row, m_text, std::move(args));
}

QString FillPlaces(const QString &templ, const QStringList &texts) {
    QString out;
    out.reserve(templ.size());
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ[i];
        // A place is '%' followed by a digit 1 to 9 and, optionally, a second digit, so "%0" is
        // never a place.
        if (c == QLatin1Char('%') && i + 1 < templ.size() && templ[i + 1].isDigit() &&
            templ[i + 1] != QLatin1Char('0')) {
            int number = templ[i + 1].digitValue();
            qsizetype length = 2;
            // Two digits are always read as one number. With texts {"a","b"}, "%12" is place 12,
            // which has no text, so "%12" stays as it is rather than becoming "a2".
            if (i + 2 < templ.size() && templ[i + 2].isDigit()) {
                number = number * 10 + templ[i + 2].digitValue();
                length = 3;
            }
            if (number <= texts.size()) {
                out += texts[number - 1];
                i += length - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}
