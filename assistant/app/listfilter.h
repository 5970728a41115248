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

// How a filter's first page is found. Scan: the list is read newest first and each row looked
// at, its owner by the vehicle's key, until the page is full. Sweep: as Scan, but the vehicles
// whose owner has the text are looked up once beforehand (for a rare text every row is looked
// at, and one look at the vehicles costs less than one per test). Candidates: the trigram indexes
// name the tests that may match (a text with a run of three characters or more, on the local
// file), and those are looked at. Choose: when the newest FilterNewestTests tests fill a page
// already (a common text), Scan; otherwise candidates where the index can answer and names at
// most FilterCandidatesAtMost tests (by the rarest of the text's trigrams), else Sweep.
enum class FilterPlan { Choose, Scan, Candidates, Sweep };
constexpr int FilterNewestTests = 5000;
constexpr int FilterCandidatesAtMost = 20000;

// The query narrowed to the tests that the filter lets through, with bound values only: those
// whose Messungen.Kennzeichen, Messungen.AuftragsNr or vehicle owner's Name or Vorname contains
// the text, dated From to To. The plan decides how (Candidates falls back to Scan where the
// index cannot answer). Engine errors throw.
ListQuery NarrowedQuery(KovaDatabase &database, ListQuery query, const ListFilter &filter,
                        FilterPlan plan = FilterPlan::Choose);
