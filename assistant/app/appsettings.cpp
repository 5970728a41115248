#include "app/appsettings.h"

#include "app/appstate.h"

void LoadSettings(AppState &state, SettingsDialogModel &dialog) {
    LoadSettings(state, state.WorkDir, state.ComPortName, dialog);
}

void LoadSettings(AppState &state) {
    LoadSettings(state, state.WorkDir, state.ComPortName);
}

void SaveSettings(AppState &state, const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort) {
    SaveSettings(state, state.WorkDir, state.ComPortName, dialog, reopenPort);
}
