// A small station for the statistics tests: fourteen tests of six vehicles around March 2026,
// each of a kind whose verdict is known, and the vehicle rows with their makes.
#pragma once

#include <QDateTime>

class KovaDatabase;

// 2026-month-day, hour:minute.
QDateTime StatsAt(int month, int day, int hour, int minute = 0);
void StoreStation(KovaDatabase &database);
