// The main window at the size its layout was drawn for, in every language: the window takes that
// size with its frame, everything fits inside whatever frame a desktop adds, and the lists show
// their column titles whole, also after the lists are refreshed.
#include "Assis.h"
#include "SuchenKFZ.h"
#include "app/pagedlistmodel.h"
#include "station.h"
#include "testlisttab.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The languages a station may speak: the built-in table in its three, and the shipped files.
struct Language {
    const char *name;
    const char *file; // a shipped language file, or none
    int32_t index;    // the language stored in the settings
};
const Language Languages[] = {
    {"German", "", 1},
    {"English", "", 2},
    {"French", "", 3},
    {"Polish", "docs/languages-pl.tsv", 3},
    {"Russian", "docs/languages-ru.tsv", 3},
};

void SpeakLanguage(TestStation &station, const Language &language) {
    if (*language.file)
        WriteFileBytes(station.ownStationFolder() + "languages.tsv",
                       ReadFileBytes(SourceDir() + "/" + language.file));
    QByteArray settings = SettingsBytes({});
    qToLittleEndian(language.index, settings.data() + 16);
    WriteFileBytes(station.path("KOVA_Assistant.ini"), settings);
}

// The titles of the grid's shown columns that are cut, with the room they have and need.
QStringList CutTitles(const QTableView *grid) {
    const QHeaderView *header = grid->horizontalHeader();
    QStringList cut;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        if (header->sectionSize(column) < header->sectionSizeHint(column))
            cut << QStringLiteral("%1 (%2 of %3 px)")
                       .arg(grid->model()->headerData(column, Qt::Horizontal).toString())
                       .arg(header->sectionSize(column))
                       .arg(header->sectionSizeHint(column));
    }
    return cut;
}

} // namespace

TEST(WindowFit, TheListsShowTheirColumnTitlesWholeInEveryLanguage) {
    for (const Language &language : Languages) {
        TestStation station;
        SpeakLanguage(station, language);
        station.start();
        station.addTest("PO 12345", QDate(2026, 3, 9), "n");
        station.addTest("PO 12345", QDate(2026, 3, 9), "j");
        station.addVehicle("PO 12345", "Kowalski");
        TfoAssi &assi = station.assi();
        TfoSuchenKFZ &search = *station.windows->foSuchenKFZ;
        // Shown, and shown again after the lists were read anew.
        for (int pass = 0; pass < 2; ++pass) {
            assi.ShowUnprocessed();
            assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
            assi.ShowArchive();
            search.show();
            QCoreApplication::processEvents();
            const std::pair<const char *, const QTableView *> grids[] = {
                {"unprocessed", station.unprocessed().grid()},
                {"archive", station.archive().grid()},
                {"vehicle search", search.findChild<QTableView *>("DBGrid1")}};
            for (const auto &[name, grid] : grids) {
                ASSERT_NE(grid, nullptr) << name;
                const QStringList cut = CutTitles(grid);
                EXPECT_TRUE(cut.isEmpty()) << language.name << ", " << name << ", pass " << pass
                                           << ": " << cut.join(", ").toStdString();
            }
            search.close();
        }
        assi.tabs()->setCurrentIndex(TfoAssi::TabCustomerVehicle);
        SaveScreenshot(&assi, QStringLiteral("main-window-%1").arg(language.name));
        assi.tabs()->setCurrentIndex(TfoAssi::TabArchive);
        SaveScreenshot(&assi, QStringLiteral("archive-%1").arg(language.name));
        EXPECT_TRUE(station.errors().isEmpty()) << language.name << station.errorText();
    }
}

// The window takes its size with its frame; what it holds needs no more than that size leaves
// inside the frames of the usual desktops, so nothing is cut off at its bottom or its side.
TEST(WindowFit, TheWindowHasItsSizeWithItsFrameAndEverythingFitsInside) {
    struct Frame {
        const char *name;
        QMargins margins;
    };
    const Frame frames[] = {
        {"no frame", {}},
        {"Windows 10: 8 pixel borders, 31 pixel title", {8, 31, 8, 8}},
        {"a 37 pixel title bar without borders", {0, 37, 0, 0}},
    };
    for (const Language &language : Languages) {
        TestStation station;
        SpeakLanguage(station, language);
        station.start();
        TfoAssi &assi = station.assi();
        EXPECT_EQ(assi.frameGeometry().size(), TfoAssi::LayoutSize) << language.name;
        for (const Frame &frame : frames) {
            const QSize inside = TfoAssi::LayoutSize.shrunkBy(frame.margins);
            const QSize needed = assi.minimumSizeHint();
            EXPECT_TRUE(needed.width() <= inside.width() && needed.height() <= inside.height())
                << language.name << ", " << frame.name << ": needs " << needed.width() << " x "
                << needed.height() << ", has " << inside.width() << " x " << inside.height();
        }
        // At that size each page of the tabs shows all it holds.
        for (int tab = 0; tab < assi.tabs()->count(); ++tab) {
            assi.tabs()->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            for (const QWidget *w : assi.findChildren<QWidget *>()) {
                if (!w->isVisible() || w->isWindow() || !w->parentWidget())
                    continue;
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                    << language.name << ", tab " << tab << ": " << w->metaObject()->className()
                    << " " << w->objectName().toStdString() << " is cut off";
            }
        }
        EXPECT_TRUE(station.errors().isEmpty()) << language.name << station.errorText();
    }
}
