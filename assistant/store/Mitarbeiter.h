// The employee text lines: the rows of the employee table, held in memory for the reports.
#pragma once

struct ReportContext;
class KovaTable;

// Opens the employee table, copies the field Text of its rows in table order into
// EmployeeTexts[1..100] (each cut to 81 characters) and closes the table. Rows beyond the
// 100th are ignored; entries behind the last row keep what they held. Engine errors throw.
void LoadEmployeeTexts(ReportContext &context, KovaTable &taMitarbeiter);
