// What the program says, kept apart from its wording until someone reads it: the row of the
// language table that words it and the texts that fill the row's places %1, %2, ..., each again
// something said; or a plain text that no row words (a path, a number, the system's or the
// database engine's own words). The window words it in the interface language, kovactl in
// English unless it is asked for another; both from the same row.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Said {
public:
    Said() = default;
    // A plain text, shown as it is in every language.
    Said(QString plain); // NOLINT(google-explicit-constructor): every text may be said plainly
    // Row `row` of the language table, whose English wording is `english`, with the texts for its
    // places.
    Said(int row, QString english, std::vector<Said> args);

    bool isPlain() const { return m_row < 0; }
    // Nothing said: a plain empty text.
    bool isEmpty() const { return isPlain() && m_text.isEmpty(); }
    int row() const { return m_row; }
    const std::vector<Said> &args() const { return m_args; }

    // Worded with rowText giving a row's text in the reader's language.
    QString Worded(const std::function<QString(int row)> &rowText) const;
    // Worded in English, as the rows' English texts stood when it was said.
    QString English() const;
    // The same, with every plain text in it replaced by what plain makes of it (the rows' own
    // wordings stay).
    Said Mapped(const std::function<QString(const QString &plain)> &plain) const;

private:
    int m_row = -1;
    QString m_text; // the plain text, or the row's English wording
    std::vector<Said> m_args;
};

// templ with each place %1 .. %99 replaced by the text of that number, in one pass (a text put in
// is not searched for places again); a place without a text stays as it is.
QString FillPlaces(const QString &templ, const QStringList &texts);
