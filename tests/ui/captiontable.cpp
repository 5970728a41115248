/*
 * Holds the captions the assistant's windows should show in three languages, and reads the caption
 * a window actually shows for one entry. MakeTable builds the entries once: menus, tabs, button
 * hints and captions, dialog labels, the labels of both list tabs and the grid column titles.
 * ExpectedCaptions keeps them in a function-local static. ShownCaption resolves an entry by window
 * object name, then control object name, then the part to read: the window title, a tooltip, a
 * grid header or the control's text. A missing window, or a control name that does not match
 * exactly one control, fails the running test and gives an empty string.
 */
#include "captiontable.h"

#include "Firma.h"
#include "Grundeinstellung.h"
#include "Mitarbeiter.h"
#include "SuchenKFZ.h"
#include "appwindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

using C = ExpectedCaption;

// Labels of the two list tabs: the same rows on the unprocessed and on the archive tab.
void AddListLabels(std::vector<C> &table) {
    // One Pair names a label on the unprocessed tab and its counterpart on the archive tab; both
    // expect the same three texts.
    struct Pair {
        const char *unprocessed, *archive;
        const char *texts[3];
    };
    // The label names on the two tabs follow no common numbering, so they are listed pair by pair;
    // for example, "Label20" and "Label49" both expect the first row's texts.
    static const Pair pairs[] = {
        {"Label20", "Label49", {"Auftrags-Nr.", "Comm. No", "Nº Ordre"}},
        {"Label21", "Label50", {"Name", "Name", "Nom"}},
        {"Label22", "Label51", {"Vorname", "Surname", "Prénom"}},
        {"Label44", "Label52", {"Straße", "Street", "Rue"}},
        {"Label45", "Label63", {"Plz", "Post Code", "Code Postal"}},
        {"Label46", "Label64", {"Ort", "Place", "Adresse"}},
        {"Label47", "Label65", {"Telefon", "Phone", "Tel."}},
        {"Label48", "Label66", {"E-Mail", "E-Mail", "E-mail"}},
        {"Label53", "Label70", {"Kennzeichen", "Reg. No", "Nº Plaque imatr."}},
        {"Label54", "Label71", {"Fabrikat", "Factory", "Marque"}},
        {"Label55", "Label72", {"Modell", "Type", "Model"}},
        {"Label56", "Label73", {"Fahrgestell Nr.", "Chassis No", "Nº Châssis"}},
        {"Label57", "Label74", {"TüV", "MOT", "CT"}},
        {"Label58", "Label76", {"AU", "Emission", "AP"}},
        {"Label59", "Label75", {"Inspektion", "Inspection", "Inspection"}},
        {"Label60", "Label67", {"Reifen", "Tyres", "Pneus"}},
        {"Label61", "Label77", {"km", "Mileage", "Km"}},
    };
    // Two entries per pair: with seventeen pairs, that makes thirty-four Text entries, all on the
    // main window.
    for (const Pair &p : pairs) {
        table.push_back(
            {"foAssi", p.unprocessed, C::Text, 0, {p.texts[0], p.texts[1], p.texts[2]}});
        table.push_back({"foAssi", p.archive, C::Text, 0, {p.texts[0], p.texts[1], p.texts[2]}});
    }
    // Both test grids show the same seven column titles; the archive adds the owner's name.
    static const C::Part column = C::Column;
    struct Title {
        const char *texts[3];
    };
    // Nine titles in column order; the last two appear only on the archive grid.
    static const Title titles[] = {
        {{"Kennzeichen", "Reg. No", "Nº Plaque imatr."}},
        {{"Datum", "Date", "Date"}},
        {{"Uhrzeit", "Time", "Heur"}},
        {{"AuftragsNr", "Comm. No", "Nº Ordre"}},
        {{"Km", "Mileage", "KM"}},
        {{"TüV", "MOT", "CT"}},
        {{"AU", "Emission.", "AP"}},
        {{"Name", "Name", "Nom"}},
        {{"Vorname", "Surname", "Prénom"}},
    };
    // i is the header section that ShownCaption reads. For i of 7 and 8 only DBGrid2 gets an
    // entry, so DBGrid1 is checked for columns 0 to 6 and DBGrid2 for 0 to 8. The bound 9 must
    // stay equal to the number of titles.
    for (int i = 0; i < 9; ++i) {
        const Title &t = titles[i];
        if (i < 7)
            table.push_back({"foAssi", "DBGrid1", column, i, {t.texts[0], t.texts[1], t.texts[2]}});
        table.push_back({"foAssi", "DBGrid2", column, i, {t.texts[0], t.texts[1], t.texts[2]}});
    }
}

// Entries are grouped by window. An empty control name stands for the window's own title. One
// control may appear with several parts, e.g. SpeedButton1 with both a Hint and a Text entry, and
// the expected texts of the two parts can differ.
std::vector<C> MakeTable() {
    std::vector<C> table = {
        // The main window's menus and tabs.
        {"foAssi", "Datei1", C::Text, 0, {"&Datei", "&File", "&Fichier"}},
        {"foAssi",
         "Druckereinrichtung1",
         C::Text,
         0,
         {"Druckereinstellung", "Printer settings", "Installation Imprime"}},
        {"foAssi", "Schlieen1", C::Text, 0, {"Schließen", "Exit", "Exit"}},
        {"foAssi", "Einstellungen1", C::Text, 0, {"&Einstellungen", "&Settings", "&Installation"}},
        {"foAssi",
         "Grundeinstellungen1",
         C::Text,
         0,
         {"&Grundeinstellungen", "&Configuration", "&Installation base"}},
        {"foAssi",
         "MitarbeiterTextzeile1",
         C::Text,
         0,
         {"Mitarbeiter Textzeile", "Employer Text line", "Employer texte"}},
        {"foAssi",
         "Firmenanschrift1",
         C::Text,
         0,
         {"Firmenanschrift", "Address", "Adresse Entreprise"}},
        {"foAssi",
         "GeloeschteTests1",
         C::Text,
         0,
         {"Gelöschte Tests…", "Deleted tests…", "Tests supprimés…"}},
        {"foAssi",
         "TabSheet1",
         C::Text,
         0,
         {"KD/Kfz Daten", "Customer/Car data´s", "Client/Veh. Date"}},
        {"foAssi", "TabSheet2", C::Text, 0, {"Test Numerisch", "Test numeric", "Test numérique"}},
        {"foAssi",
         "Tabsheet3",
         C::Text,
         0,
         {"Kurven Grafik", "Graphic Curves", "Courbes Graphique"}},
        {"foAssi",
         "TabSheet4",
         C::Text,
         0,
         {"Balken Grafik", "Graphic Columns", "Colonnes Graphique"}},
        {"foAssi", "TabSheet6", C::Text, 0, {"Testarchiv", "Test Archives", "Test archive"}},
        // The main window's button hints.
        {"foAssi", "SpeedButton1", C::Hint, 0, {"Drucken", "Print", "Imprimer"}},
        {"foAssi", "SpeedButton4", C::Hint, 0, {"Aktuelle Tests", "Actual Tests", "Tests actuel"}},
        {"foAssi", "SpeedButton5", C::Hint, 0, {"Löschen", "Delete", "Efface"}},
        {"foAssi", "SpeedButton2", C::Hint, 0, {"Speichern", "Save", "Mémoriser"}},
        {"foAssi",
         "SpeedButton3",
         C::Hint,
         0,
         {"Suchen in Datenbank", "Search in database", "Chercher en Fichier"}},
        // The main window's button captions.
        {"foAssi", "SpeedButton1", C::Text, 0, {"Drucken", "Print", "Imprimer"}},
        {"foAssi",
         "SpeedButton4",
         C::Text,
         0,
         {"Unbearbeitete Tests", "Unprocessed tests", "Tests non traités"}},
        {"foAssi", "SpeedButton2", C::Text, 0, {"Speichern", "Save", "Enregistrer"}},
        {"foAssi", "SpeedButton5", C::Text, 0, {"loeschen", "Delete", "Supprimer"}},
        {"foAssi",
         "SpeedButton3",
         C::Text,
         0,
         {"Suchen in Datenbank", "Search database", "Rechercher dans la base"}},
        {"foAssi", "buArchivLoeschen", C::Text, 0, {"löschen", "Delete", "Supprimer"}},
        // The company address dialog.
        {"foFirma", "", C::Text, 0, {"Firmen Anschrift", "Address", "Adresse Entreprise"}},
        {"foFirma", "Label1", C::Text, 0, {"Name", "Name", "Nom"}},
        {"foFirma", "Label2", C::Text, 0, {"Straße", "Street", "Rue"}},
        {"foFirma", "Label3", C::Text, 0, {"Plz Ort", "Post Code", "Code Postal Adresse "}},
        {"foFirma", "Label4", C::Text, 0, {"Telefon", "Phone No.", "Tel."}},
        {"foFirma", "Label5", C::Text, 0, {"Fax", "Fax No.", "Fax"}},
        {"foFirma", "Label6", C::Text, 0, {"E-Mail", "E-Mail", "E-mail"}},
        {"foFirma", "Label7", C::Text, 0, {"Internet", "Internet", "Internet"}},
        {"foFirma", "Button1", C::Text, 0, {"Speichern", "Store", "Mémoriser"}},
        {"foFirma", "Button2", C::Text, 0, {"Abbrechen", "Break", "Interrompre"}},
        // The basic settings dialog.
        {"foGrundeinstellung",
         "",
         C::Text,
         0,
         {"Grundeinstellungen", "Adjust Base", "Installation base"}},
        {"foGrundeinstellung", "GroupBox2", C::Text, 0, {"Ausdruck", "Print", "Impression"}},
        {"foGrundeinstellung",
         "RadioButton5",
         C::Text,
         0,
         {"Sofort Drucken", "Direct Print", "Imprime immédiatement"}},
        {"foGrundeinstellung",
         "RadioButton6",
         C::Text,
         0,
         {"Nach Bestätigung", "After Confirm", "Après confirmation"}},
        {"foGrundeinstellung",
         "GroupBox3",
         C::Text,
         0,
         {"Unbearbeitete Tests löschen", "Not Used Test Delete", "Effacer Test"}},
        {"foGrundeinstellung", "RadioButton7", C::Text, 0, {"Täglich", "Daily", "par Jour"}},
        {"foGrundeinstellung",
         "RadioButton8",
         C::Text,
         0,
         {"Wöchentlich", "Weekly", "par Semaine"}},
        {"foGrundeinstellung", "RadioButton9", C::Text, 0, {"Monatlich", "Monthly", "par Mois"}},
        {"foGrundeinstellung", "Button1", C::Text, 0, {"OK", "OK", "OK"}},
        {"foGrundeinstellung", "Button2", C::Text, 0, {"Übernehmen", "Take over", "Prendre"}},
        {"foGrundeinstellung", "Button3", C::Text, 0, {"Abbrechen", "Break", "Interrompre"}},
        {"foGrundeinstellung",
         "GroupBox4",
         C::Text,
         0,
         {"Serielle Schnittstelle", "Serial Connect.", "interface sérielle"}},
        {"foGrundeinstellung", "GroupBox5", C::Text, 0, {"Sprachauswahl", "Language", "langue"}},
        {"foGrundeinstellung",
         "Label2",
         C::Text,
         0,
         {"Fahrzeugtyp", "Vehicle", "Type de Véhicule"}},
        {"foGrundeinstellung",
         "Label1",
         C::Text,
         0,
         {"Erstzulassung", "Reg. Date", "Date de Registration"}},
        {"foGrundeinstellung", "Label3", C::Text, 0, {"Platten", "Brakeplates:", "Plaques"}},
        // The employee dialog.
        {"foMitarbeiter",
         "",
         C::Text,
         0,
         {"Mitarbeiter Text erfassen", "Employer Text Line", "Prendre Employer Texte"}},
        {"foMitarbeiter", "buSpeichern", C::Text, 0, {"Speichern", "Store", "Mémoriser"}},
        // The vehicle search dialog.
        {"foSuchenKFZ", "", C::Text, 0, {"Suchen KFZ", "Search Car", "Chercher Véhicule"}},
        {"foSuchenKFZ",
         "Label1",
         C::Text,
         0,
         {"Kennzeichen eingeben", "Reg. No input", "Prendre NºPlaque imatric."}},
    };
    // The list-tab labels and both test grids' titles are appended after the literal entries.
    AddListLabels(table);
    // The vehicle search grid: sixteen columns titled like the vehicle's labels.
    struct Title {
        const char *texts[3];
    };
    // The vehicle search grid's titles, in column order.
    static const Title search[] = {
        {{"Kennzeichen", "Reg. No", "Nº Plaque imatr."}},
        {{"Fabrikat", "Factory", "Marque"}},
        {{"Modell", "Type", "Model"}},
        {{"Fahrgestell Nr.", "Chassis No", "Nº Châssis"}},
        {{"TüV", "MOT", "CT"}},
        {{"AU", "Emission", "AP"}},
        {{"Inspektion", "Inspection", "Inspection"}},
        {{"Reifen", "Tyres", "Pneus"}},
        {{"km", "Mileage", "Km"}},
        {{"Name", "Name", "Nom"}},
        {{"Vorname", "Surname", "Prénom"}},
        {{"Straße", "Street", "Rue"}},
        {{"Plz", "Post Code", "Code Postal"}},
        {{"Ort", "Place", "Adresse"}},
        {{"Telefon", "Phone", "Tel."}},
        {{"E-Mail", "E-Mail", "E-mail"}},
    };
    // The bound 16 must match the number of titles above, and i is the header section read later.
    for (int i = 0; i < 16; ++i)
        table.push_back({"foSuchenKFZ",
                         "DBGrid1",
                         C::Column,
                         i,
                         {search[i].texts[0], search[i].texts[1], search[i].texts[2]}});
    return table;
}

// Searches only the five windows held by AssistantWindows and matches by objectName; nullptr lets
// ShownCaption report an unknown window.
QWidget *Window(AssistantWindows &windows, const QString &name) {
    for (QWidget *window : std::initializer_list<QWidget *>{
             windows.foAssi.get(), windows.foGrundeinstellung.get(), windows.foFirma.get(),
             windows.foSuchenKFZ.get(), windows.foMitarbeiter.get()})
        if (window->objectName() == name)
            return window;
    return nullptr;
}

// The control of this name that belongs to the window itself, not to a dialog it parents.
QObject *Control(QWidget *window, const QString &name) {
    // findChildren searches recursively, so a dialog parented to this window may hold a control of
    // the same name. A widget is kept only when its top-level window() is this window. Objects
    // that are not widgets, such as actions, are always kept.
    std::vector<QObject *> found;
    for (QObject *object : window->findChildren<QObject *>(name)) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || widget->window() == window)
            found.push_back(object);
    }
    // Both none and several matches fail the test, since with duplicate names it would be unclear
    // which control the entry means.
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " controls named " << name.toStdString() << " in "
                      << window->objectName().toStdString();
        return nullptr;
    }
    return found.front();
}

// The first matching kind gives the text: a tab page, then action, label, button and group box;
// any other object fails the test and yields an empty string.
QString TextOf(QObject *control) {
    // A tab page: its text is the tab's.
    auto *page = qobject_cast<QWidget *>(control);
    // The walk goes up through the ancestors rather than checking only the direct parent, since a
    // QTabWidget keeps its pages inside an internal stacked widget. A widget merely nested inside
    // a page is not found by indexOf and falls through to the type checks.
    for (QWidget *up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(up))
            if (tabs->indexOf(page) >= 0)
                return tabs->tabText(tabs->indexOf(page));
    if (auto *action = qobject_cast<QAction *>(control))
        return action->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *box = qobject_cast<QGroupBox *>(control))
        return box->title();
    ADD_FAILURE() << "no text to read on " << control->objectName().toStdString();
    return QString();
}

} // namespace

// The table is built on the first call and kept for the rest of the program; initialising a
// function-local static is thread-safe in C++11 and later.
const std::vector<ExpectedCaption> &ExpectedCaptions() {
    static const std::vector<ExpectedCaption> table = MakeTable();
    return table;
}

QString ShownCaption(AssistantWindows &windows, const ExpectedCaption &caption) {
    QWidget *window = Window(windows, QString::fromLatin1(caption.window));
    if (!window) {
        ADD_FAILURE() << "no window " << caption.window;
        return QString();
    }
    // An empty control name, whose first character is already the terminator, means the entry
    // describes the window title.
    if (!*caption.control)
        return window->windowTitle();
    QObject *control = Control(window, QString::fromLatin1(caption.control));
    if (!control)
        return QString();
    switch (caption.part) {
    // A hint is the tooltip of a widget or of an action. Any other object gives an empty string
    // without a failure, which then differs from the expected text.
    case ExpectedCaption::Hint:
        if (auto *widget = qobject_cast<QWidget *>(control))
            return widget->toolTip();
        if (auto *action = qobject_cast<QAction *>(control))
            return action->toolTip();
        return QString();
    case ExpectedCaption::Column:
        // caption.column is the horizontal header section, read with the default display role; for
        // example, DBGrid1 with column 2 gives the third title.
        if (auto *grid = qobject_cast<QTableView *>(control))
            return grid->model()->headerData(caption.column, Qt::Horizontal).toString();
        ADD_FAILURE() << caption.control << " is no grid";
        return QString();
    // Text entries leave the switch and are read by TextOf.
    case ExpectedCaption::Text:
        break;
    }
    return TextOf(control);
}
