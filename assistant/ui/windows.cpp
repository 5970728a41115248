/*
 * Builds the assistant's windows with the main window first, since the settings window takes its
 * state and port reopening and the vehicle search its database, then gives the settings, company,
 * staff and search windows back to the main window. The destructor resets them in exact reverse
 * order of creation, so the main window, which the others were handed, goes last.
 */
#include "windows.h"

#include "Grundeinstellung.h"
#include "SuchenKFZ.h"
#include "otherwindows.h"

AssistantWindows::AssistantWindows() = default;

AssistantWindows::~AssistantWindows() {
    foMitarbeiter.reset();
    foSuchenKFZ.reset();
    foLgrafik.reset();
    foFirma.reset();
    foGrundeinstellung.reset();
    foAssi.reset();
}

std::unique_ptr<AssistantWindows> CreateAssistantWindows(const AssiOptions &options) {
    auto windows = std::make_unique<AssistantWindows>();
    windows->foAssi = std::make_unique<TfoAssi>(options);
    TfoAssi *main = windows->foAssi.get();
    windows->foGrundeinstellung = std::make_unique<TfoGrundeinstellung>(
        main->state(), [main](const QString &name) { main->ReopenPort(name); });
    windows->foFirma = std::make_unique<TfoFirma>();
    windows->foLgrafik = std::make_unique<TfoLgrafik>();
    windows->foSuchenKFZ = std::make_unique<TfoSuchenKFZ>(main->database(), main);
    windows->foMitarbeiter = std::make_unique<TfoMitarbeiter>();
    // Closing the settings window alone does not quit the application.
    windows->foGrundeinstellung->setAttribute(Qt::WA_QuitOnClose, false);
    TfoGrundeinstellung *settings = windows->foGrundeinstellung.get();
    main->setSettingsLoader([settings] { settings->LoadSettings(); });
    main->setWindows(settings, windows->foFirma.get(), windows->foMitarbeiter.get(),
                     windows->foSuchenKFZ.get());
    return windows;
}
