/*
 * Creates the assistant's windows and pushes the current language into all of them.
 * CreateAssistantWindows builds the main window first, because the other windows take its state,
 * its database or its port reopening. It then wires callbacks back: the main window loads settings
 * through the settings dialog, and both windows run ApplyCaptions over the whole set. The
 * destructor resets the windows in the reverse of their creation order, so the main window goes
 * last.
 */
#include "appwindows.h"

#include "Firma.h"
#include "Grundeinstellung.h"
#include "Mitarbeiter.h"
#include "SuchenKFZ.h"
#include "otherwindows.h"
#include "qttranslations.h"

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
    windows->foFirma = std::make_unique<TfoFirma>(main->state());
    windows->foLgrafik = std::make_unique<TfoLgrafik>();
    // Only the search dialog gets the main window as its Qt parent.
    windows->foSuchenKFZ = std::make_unique<TfoSuchenKFZ>(main->database(), main);
    windows->foMitarbeiter = std::make_unique<TfoMitarbeiter>(main->state(), main->database());
    // Closing the settings dialog never counts towards quitting the application, even when it is
    // the last window open.
    windows->foGrundeinstellung->setAttribute(Qt::WA_QuitOnClose, false);
    TfoGrundeinstellung *settings = windows->foGrundeinstellung.get();
    main->setSettingsLoader([settings] { settings->LoadSettings(); });
    AssistantWindows *all = windows.get();
    // The callbacks keep a raw pointer to the set, which lives as long as the returned unique_ptr.
    main->setCaptionWriter([all] { ApplyCaptions(*all); });
    settings->setCaptionWriter([all] { ApplyCaptions(*all); });
    main->setWindows(settings, windows->foFirma.get(), windows->foMitarbeiter.get(),
                     windows->foSuchenKFZ.get());
    return windows;
}

void ApplyCaptions(AssistantWindows &windows) {
    AppState &state = windows.foAssi->state();
    // The language and its texts are settled before any window takes its captions.
    state.applyLanguage();
    ApplyQtTranslations(state);
    windows.foAssi->ApplyCaptions();
    windows.foFirma->ApplyCaptions(state);
    windows.foGrundeinstellung->ApplyCaptions();
    windows.foAssi->ApplyHints();
    windows.foGrundeinstellung->ApplyLabelCaptions();
    windows.foGrundeinstellung->FillLanguageList();
    windows.foGrundeinstellung->FillVehicleTypeList();
    windows.foMitarbeiter->ApplyCaptions(state);
    windows.foSuchenKFZ->ApplyCaptions(state);
    // The curve preview window is titled as the curve tab.
    windows.foLgrafik->setWindowTitle(state.Text(txtTabCurves));
}
