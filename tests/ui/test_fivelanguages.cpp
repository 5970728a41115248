// No window keeps its German text in another language. Every visible text of every window (window
// titles, menus and their entries, tabs, labels, buttons, group boxes, hints, list entries and
// column titles), shown in English, French, Polish or Russian, differs from the same control's
// German text, unless the language table has a row whose text is that one in both languages (as
// "OK", or "Name" in English) or the limits table names the vehicle class so in both (the Russian
// categories "M1" to "N2").
#include "Firma.h"
#include "Grundeinstellung.h"
#include "Mitarbeiter.h"
#include "SuchenKFZ.h"
#include "backupdialog.h"
#include "historywindow.h"
#include "otherwindows.h"
#include "settings/languagefile.h"
#include "settings/limitstables.h"
#include "station.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QtEndian>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

struct Language {
    const char *name;
    int index;
    const char *file; // the station's language file; nullptr: the built-in table
};
const Language German{"German", 1, nullptr};
const Language Others[] = {{"English", 2, nullptr},
                           {"French", 3, nullptr},
                           {"Polish", 3, "docs/languages-pl.tsv"},
                           {"Russian", 3, "docs/languages-ru.tsv"}};

// Texts that are the same in every language and are no row of the table: the program's name with
// its version in the main window's title, the unit of the bar tab's forces, the serial ports.
bool FixedText(const QString &text) {
    static const QRegularExpression fixed(QStringLiteral("KOVA Assistant 6\\.4|N|COM[1-8]:"));
    return fixed
               .match(text, 0, QRegularExpression::NormalMatch,
                      QRegularExpression::AnchorAtOffsetMatchOption)
               .capturedLength() == text.size();
}

bool HasLetters(const QString &text) {
    for (const QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// A control's step in a path: its object name, else its class and its place among the siblings of
// that class, so that two stations built alike give every control the same path.
QString Step(const QObject *object) {
    if (!object->objectName().isEmpty())
        return object->objectName();
    int place = 0;
    if (const QObject *parent = object->parent())
        for (const QObject *sibling : parent->children()) {
            if (sibling == object)
                break;
            if (sibling->metaObject() == object->metaObject())
                ++place;
        }
    return QString::fromLatin1(object->metaObject()->className()) + QLatin1Char('#') +
           QString::number(place);
}

QString PathOf(const QObject *object, const QObject *window) {
    QStringList steps;
    for (const QObject *o = object; o && o != window; o = o->parent())
        steps.prepend(Step(o));
    steps.prepend(Step(window));
    return steps.join(QLatin1Char('/'));
}

// The visible texts of the windows, by the path of the control and which of its texts.
using ShownTexts = std::map<QString, QString>;

void Add(ShownTexts &texts, const QString &place, const QString &text) {
    if (HasLetters(text))
        texts[place] = text;
}

// Every text a window shows now: a widget hidden within its window shows none (a menu's entries
// show whenever the menu opens).
void Collect(QWidget *window, ShownTexts &texts) {
    Add(texts, PathOf(window, window) + QStringLiteral(" title"), window->windowTitle());
    for (QObject *object : window->findChildren<QObject *>()) {
        const QString path = PathOf(object, window);
        if (auto *action = qobject_cast<QAction *>(object)) {
            if (!action->isSeparator() && action->isVisible())
                Add(texts, path + QStringLiteral(" text"), action->text());
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget || !widget->isVisibleTo(window))
            continue;
        Add(texts, path + QStringLiteral(" hint"), widget->toolTip());
        if (auto *label = qobject_cast<QLabel *>(widget))
            Add(texts, path + QStringLiteral(" text"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            Add(texts, path + QStringLiteral(" text"), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            Add(texts, path + QStringLiteral(" title"), group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                Add(texts, path + QStringLiteral(" tab %1").arg(i), tabs->tabText(i));
        else if (auto *list = qobject_cast<QComboBox *>(widget))
            for (int i = 0; i < list->count(); ++i)
                Add(texts, path + QStringLiteral(" item %1").arg(i), list->itemText(i));
        else if (auto *grid = qobject_cast<QTableView *>(widget); grid && grid->model())
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (!grid->isColumnHidden(c))
                    Add(texts, path + QStringLiteral(" column %1").arg(c),
                        grid->model()->headerData(c, Qt::Horizontal).toString());
    }
}

void StoreLanguage(TestStation &station, int32_t language) {
    QByteArray bytes = SettingsBytes({});
    qToLittleEndian(language, bytes.data() + 16);
    WriteFileBytes(station.path("KOVA_Assistant.ini"), bytes);
}

// A station in the language started as the program starts, every window of the assistant shown
// once (the settings dialog fills its lists when shown), the vehicle history opened and the backup
// dialog made; the texts of all of them, the main window's tab by tab.
ShownTexts TextsOfEveryWindow(TestStation &station, const Language &language) {
    if (language.file)
        WriteFileBytes(station.ownProgramFolder() + "languages.tsv",
                       ReadFileBytes(SourceDir() + "/" + language.file));
    StoreLanguage(station, language.index);
    station.start();
    AssistantWindows &windows = *station.windows;
    TfoAssi &assi = station.assi();
    ShownTexts texts;
    QTabWidget *tabs = assi.findChild<QTabWidget *>();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        Collect(&assi, texts);
    }
    const std::vector<QWidget *> dialogs = {windows.foGrundeinstellung.get(), windows.foFirma.get(),
                                            windows.foLgrafik.get(), windows.foSuchenKFZ.get(),
                                            windows.foMitarbeiter.get()};
    for (QWidget *dialog : dialogs) {
        dialog->show();
        Collect(dialog, texts);
        dialog->hide();
    }
    HistoryWindow *history = ShowHistoryWindow(&assi, assi.state(), assi.database(), 0);
    Collect(history, texts);
    history->close();
    BackupDialog backup(assi.state().WorkDir, &assi);
    Collect(&backup, texts);
    return texts;
}

// The language table says the text is the same in German and in the language: a row has it in
// both columns. So does the limits table for a vehicle class it names alike in both.
bool SameByTheTables(const QString &text, const AppState &state) {
    for (int r = 0; r < LangRowCount; ++r) {
        const auto row = static_cast<LangRow>(r);
        if (state.languageTable.text(row, 1) == text &&
            state.languageTable.text(row, state.LanguageIndex) == text)
            return true;
    }
    for (int period = 1; period <= PlPeriodCount; ++period) {
        const QStringList german = ClassNameList(state.countryVariant, period, 1);
        const QStringList shown = ClassNameList(state.countryVariant, period, state.LanguageIndex);
        for (qsizetype i = 0; i < german.size() && i < shown.size(); ++i)
            if (german[i] == text && shown[i] == text)
                return true;
    }
    return FixedText(text);
}

} // namespace

TEST(FiveLanguages, NoWindowKeepsAGermanTextTheTablesDoNotShare) {
    ShownTexts german;
    {
        TestStation station;
        german = TextsOfEveryWindow(station, German);
    }
    // The windows are all read: the main window's menu, every dialog, the history, the backup.
    QStringList values;
    for (const auto &[place, text] : german)
        values << text;
    for (const char *text :
         {"&Datei", "Grundeinstellungen", "Firmen Anschrift", "Suchen KFZ",
          "Mitarbeiter Text erfassen", "Test ohne Kennzeichen", "Datensicherung"})
        EXPECT_TRUE(values.contains(QString::fromUtf8(text))) << text;
    for (const Language &language : Others) {
        TestStation station;
        const ShownTexts shown = TextsOfEveryWindow(station, language);
        const AppState &state = station.assi().state();
        QStringList missing;
        QStringList germanLeft;
        for (const auto &[place, text] : german) {
            const auto now = shown.find(place);
            if (now == shown.end())
                missing << place;
            else if (now->second == text && !SameByTheTables(text, state))
                germanLeft << place + QStringLiteral(": \"") + text + QLatin1Char('"');
        }
        // Every German text has its place in the other language's windows.
        EXPECT_TRUE(missing.isEmpty())
            << language.name << " lacks:\n  " << missing.join(QStringLiteral("\n  ")).toStdString();
        EXPECT_TRUE(germanLeft.isEmpty())
            << language.name << " keeps " << germanLeft.size() << " German texts:\n  "
            << germanLeft.join(QStringLiteral("\n  ")).toStdString();
    }
}
