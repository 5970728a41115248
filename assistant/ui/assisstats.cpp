// The main window's "Statistik" handler and the judging of older tests in the background.
#include "Assis.h"

#include "errorbox.h"
#include "statistics/backgroundjudging.h"
#include "statisticswindow.h"

void TfoAssi::ShowStatistics() {
    RunHandler(this, [this] { ShowStatisticsWindow(this, *m_state, *m_database); });
}

void TfoAssi::StartJudgingOlderTests() {
    RunHandler(this, [this] { StartBackgroundJudging(this, *m_database, *m_state); });
}
