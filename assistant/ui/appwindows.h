// The assistant's windows, created at start-up in their fixed order and kept until the program
// ends.
#pragma once

#include "Assis.h"

#include <memory>

class TfoGrundeinstellung;
class TfoFirma;
class TfoLgrafik;
class TfoSuchenKFZ;
class TfoMitarbeiter;

struct AssistantWindows {
    // The main window goes last: the others use its state and database.
    std::unique_ptr<TfoAssi> foAssi;
    std::unique_ptr<TfoGrundeinstellung> foGrundeinstellung;
    std::unique_ptr<TfoFirma> foFirma;
    std::unique_ptr<TfoLgrafik> foLgrafik;
    std::unique_ptr<TfoSuchenKFZ> foSuchenKFZ;
    std::unique_ptr<TfoMitarbeiter> foMitarbeiter;

    AssistantWindows();
    ~AssistantWindows();
};

// The main window, the basic settings dialog (which reads the settings file at once), the company
// address dialog, the curve preview window, the vehicle search dialog and the employee text-line
// dialog, in this order. (The report renderer is no window: every print makes its own.)
std::unique_ptr<AssistantWindows> CreateAssistantWindows(const AssiOptions &options);

// The texts of the current language into every window, in this order: the language index
// clamped to 1..3 with the country variant and gravity factor; the main window's menus, tabs,
// labels and column titles; the company address dialog; the settings dialog's window, groups,
// radio buttons and buttons; the main window's hints; the settings dialog's labels and its
// language list; the vehicle-type list; the employee dialog and the vehicle search dialog. Runs
// when the main window is shown and when the settings dialog is shown or saved.
void ApplyCaptions(AssistantWindows &windows);
