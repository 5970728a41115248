// The basic settings as the application loads and saves them: its working folder holds the
// file, its session keeps the port the settings name.
#pragma once

#include "settings/Grundeinstellung.h"

struct AppState;

void LoadSettings(AppState &state, SettingsDialogModel &dialog);
void LoadSettings(AppState &state);
void SaveSettings(AppState &state, const SettingsDialogModel &dialog,
                  const std::function<void(const QString &comPortName)> &reopenPort = {});
