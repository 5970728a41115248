// The application's state: the report context, the loaded test and the session, side by side.
// Only the application (the windows, kovactl, the tests that play its part) holds this whole;
// every layer below takes the one part it reads, and an AppState converts to each of them.
#pragma once

#include "decode/loadedtest.h"
#include "link/capturestate.h"
#include "settings/reportcontext.h"

#include <QString>
#include <QStringList>
#include <optional>

// What only the application and the capture change, for the whole run.
struct SessionState {
    CaptureState capture;
    QString ComPortName; // "COM1:" .. "COM8:", empty until a port was chosen or loaded
    QString WorkDir;     // the working directory: settings file, alias folder, ports/

    // Set when a test is picked or a view or print is started; cleared by the numeric preview's
    // paint. While set, the curve charts draw smoothed curves.
    bool TestSelected = false;
    // Set by the immediate print, never cleared; read by the result views.
    bool AutoPrinted = false;
    // Why the program folder's language file was not used (the built-in texts are), for the
    // program to report once; empty when it was used or there was none.
    std::optional<Said> LanguageFileError;
    // The errors of the settings and company files that start-up could not read and went on
    // without (StartUp::UnreadFiles said each once): reading such a file again and meeting the
    // same error says nothing new, so it is not said again.
    QStringList UnreadFileErrors;
};

// Large (the curve samples alone are 96 x 512 doubles), so it lives on the heap: create it with
// MakeAppState() or std::make_unique<AppState>().
struct AppState : ReportContext, LoadedTest, SessionState {
    ReportContext &context() { return *this; }
    const ReportContext &context() const { return *this; }
    LoadedTest &test() { return *this; }
    const LoadedTest &test() const { return *this; }
    SessionState &session() { return *this; }
};
