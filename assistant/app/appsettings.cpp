/*
 * Connects the settings' load and save to the application state. It passes the state's working
 * folder and port name, so the settings code reads and writes them where the session keeps them.
 */
#include "app/appsettings.h"

#include "app/appstate.h"
#include "base/error.h"

void LoadSettings(AppState &state, SettingsDialogModel &dialog) {
    try {
        LoadSettings(state, state.WorkDir, state.ComPortName, dialog);
    } catch (const KovaError &error) {
        // Only an error whose text start-up already recorded as unread is swallowed; any other
        // error propagates.
        if (!state.UnreadFileErrors.contains(error.text()))
            throw;
    }
}

void LoadSettings(AppState &state) {
    SettingsDialogModel dialog;
    LoadSettings(state, dialog);
}

void SaveSettings(AppState &state, const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort) {
    SaveSettings(state, state.WorkDir, state.ComPortName, dialog, reopenPort);
}
