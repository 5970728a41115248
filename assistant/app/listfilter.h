// The filter above the two lists: any part of a registration, an order number or an owner's name,
// without regard to letter case, and a range of test dates. The typed text is data: a quote, a
// percent sign or an underscore in it is found as it stands.
#pragma once

#include "app/pagedlistmodel.h"

#include <QDate>
#include <QString>
#include <utility>

class KovaDatabase;

struct ListFilter {
    ListFilter() = default;
    ListFilter(QString text, QDate from = {}, QDate to = {}) // NOLINT: a text alone is a filter
        : Text(std::move(text)), From(from), To(to) {}
    QString Text; // trimmed before use; empty: any
    QDate From;   // invalid: no lower bound
    QDate To;     // invalid: no upper bound
    bool active() const;
    bool operator==(const ListFilter &other) const;
    bool operator!=(const ListFilter &other) const { return !(*this == other); }
};

// The text as a LIKE pattern with '\' as the escape character: "%" + text + "%", lower case, with
// '\', '%' and '_' of the text escaped.
QString ContainsPattern(const QString &text);

// The candidates' count above which a filter reads the list itself rather than the trigram
// index's candidates: the text is then common enough that the newest first page is found among
// the first rows of the list.
constexpr int FilterCandidateLimit = 4000;

// The query narrowed to the tests that the filter lets through, with bound values only. The tests
// are those whose Messungen.Kennzeichen, Messungen.AuftragsNr or vehicle owner's Name or Vorname
// contains the text, dated From to To. Where the database has the trigram indexes and the text is
// rare, the candidates come from them (asked once, here); otherwise each row is looked at, newest
// first, until the page is full. Engine errors throw.
// candidateLimit replaces FilterCandidateLimit (0: never the candidates).
ListQuery NarrowedQuery(KovaDatabase &database, ListQuery query, const ListFilter &filter,
                        int candidateLimit = FilterCandidateLimit);
