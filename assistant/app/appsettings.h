// The basic settings as the application loads and saves them: its working folder holds the
// file, its session keeps the port the settings name.
#pragma once

#include "settings/Grundeinstellung.h"

struct AppState;

// Reads the settings file of the working folder (LoadSettings of the settings). A file that
// start-up has already reported as unreadable (UnreadFileErrors) and that still fails the same
// way is not reported again: the settings stay as the failed reading leaves them.
void LoadSettings(AppState &state, SettingsDialogModel &dialog);
void LoadSettings(AppState &state);
void SaveSettings(AppState &state, const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort = {});
