// The realistic car test of tests/fixtures as the office prints it: stored in a database of its
// own with its vehicle and customer, loaded in a language, with a company address and the
// employee line the lane chose. Variants add stations or move the brakes to limit verdicts.
#pragma once

#include "teststate.h"

#include <QByteArray>
#include <memory>
#include <optional>

// The fixture's print data, and the same with an ABS station (the fully equipped test).
QByteArray RealisticPrintData();
QByteArray WithAbsStation(QByteArray printData);
// The same test whose last measured point of each brake differs by the given per cent between
// left and right (the right wheel brakes weaker), for difference verdicts at or over the limit.
QByteArray WithBrakeDifferences(QByteArray printData, int front, int rear, int parking);

// Company lines and employee texts as an installation fills them: realistic, or every line as
// long as it may be (49 characters of address, 81 of employee text).
enum class OfficeTexts { Usual, Longest };

// The test of printData loaded in the language (1 German, 2 English, 3 French), EU variant; or
// in a column of another language table, whose third language chooses the variant (a shipped
// Polish or Russian language file).
std::unique_ptr<AppState> LoadRealisticTest(int languageIndex, const QByteArray &printData,
                                            OfficeTexts office = OfficeTexts::Usual,
                                            const std::optional<LanguageTable> &table = {});
