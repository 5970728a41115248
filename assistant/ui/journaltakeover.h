// The progress window of the first opening of a database made before the journal, while its rows
// are taken into the journal.
#pragma once

#include "store/database.h"

class QWidget;
struct ReportContext;

// A progress that shows a modal progress window from its first call on and closes it with the
// last; the texts in the context's language.
TakeOverProgress JournalTakeOverProgress(QWidget *parent, const ReportContext &context);
