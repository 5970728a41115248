// The window TForm1 offscreen: its frame and controls, the captions and check marks it shows, the
// repairs started by each of its controls (clicked through the window, as a user's click arrives),
// and the error box.
#include "base/error.h"
#include "store/engineconfig.h"
#include "tform1.h"
#include "workstation.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace {

// One message box as it was shown: its title, text and icon.
struct ErrorBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
};

// Runs an action and answers every message box it opens, as a user would; returns what they
// showed.
std::vector<ErrorBox> ErrorBoxesDuring(const std::function<void()> &action) {
    std::vector<ErrorBox> boxes;
    QTimer watcher;
    // A zero-interval timer fires whenever an event loop runs; a modal box runs its own loop, so
    // this lambda sees the box while the action is still blocked inside it.
    QObject::connect(&watcher, &QTimer::timeout, [&boxes] {
        // Only a QMessageBox that is the active modal widget is recorded; other windows are left
        // alone.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxes.push_back({box->windowTitle(), box->text(), box->icon()});
            // Accepting ends the box's own loop, so the action can go on and open further boxes.
            box->accept();
        }
    });
    watcher.start(0);
    action();
    // Stopped before returning, so nothing is answered once the action is over.
    watcher.stop();
    return boxes;
}

// Same label-to-name mapping as in the set-up tests: every character that is not a letter or digit
// becomes an underscore.
std::string Name(const char *label) {
    std::string name;
    for (const char *c = label; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

template <typename Row> std::string RowName(const testing::TestParamInfo<Row> &info) {
    return Name(info.param.label);
}

// Helpers shared by the plain and the parameterised fixtures below, each of which adds the gtest
// base class it needs.
class WindowTest {
protected:
    Workstation station;
    // Declared after station, so the window is destroyed before the workstation it was opened on.
    std::unique_ptr<TForm1> form;

    // Builds the window without showing it, so the texts it was laid out with can still be read.
    void create() { form = std::make_unique<TForm1>(station.configFile()); }
    // Creates and shows the window; returns the error boxes shown meanwhile.
    std::vector<ErrorBox> open() {
        create();
        return ErrorBoxesDuring([this] { form->show(); });
    }

    // Finds a descendant by object name; a missing name throws, and gtest reports the exception as
    // a failure of the running test.
    template <typename T = QWidget> T *control(const char *name) const {
        T *widget = form->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            throw std::runtime_error(std::string("no control ") + name);
        return widget;
    }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    // isVisible is true only when the control and every parent are shown, so it stays false until
    // the window itself is shown.
    bool shown(const char *name) const { return control(name)->isVisible(); }

    // A left click at the middle of a control, delivered to the window so that the control on top
    // at that point receives it.
    std::vector<ErrorBox> click(const char *name) {
        QWidget *target = control(name);
        // The centre of the control in window coordinates; a control lying on top of it at that
        // point takes the click instead.
        const QPoint point = target->mapTo(form.get(), target->rect().center());
        return ErrorBoxesDuring([&] {
            // windowHandle exists only once the window has been shown, so click needs open() to
            // have run first.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        });
    }

    // Same as the set-up tests: the engine's own text from loading the file, empty when loading
    // succeeds.
    QString loadError() const {
        try {
            EngineConfig::Load(station.configFile());
        } catch (const KovaError &error) {
            return error.text();
        }
        return QString();
    }
};

class Window : public WindowTest, public testing::Test {};

TEST_F(Window, FrameAndControlsAsLaidOut) {
    create();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("KOVABDE Config"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Layout texts before the window is shown.
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR ="));
    EXPECT_EQ(button("buKovadb")->text(), QStringLiteral("Alias = "));
    EXPECT_EQ(control<QLabel>("Label1")->text(), QStringLiteral("Check"));
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("Click"));
    EXPECT_EQ(control<QLabel>("Label3")->text(), QStringLiteral("=>"));
    EXPECT_EQ(control<QLabel>("Label4")->text(), QStringLiteral("Click"));
    for (const char *picture : {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6",
                                "Image7", "imNetDirOk", "imAliasOk"})
        EXPECT_FALSE(control<QLabel>(picture)->pixmap().isNull()) << picture;

    // The configuration is written only after the window was built and before it is shown, so the
    // texts checked above are those it was laid out with, not ones read from a file.
    station.writeConfig("[DRIVER PARADOX]\nNET DIR=C:\\Windows\\Temp\n");
    EXPECT_TRUE(ErrorBoxesDuring([this] { form->show(); }).empty());
    // The "Check" label is hidden once the window is shown.
    EXPECT_FALSE(shown("Label1"));
    // The check marks lie on the pictures they belong to.
    for (auto [check, picture] : {std::pair{"imNetDirOk", "Image1"}, {"imAliasOk", "Image3"}}) {
        const QRect checkRect(control(check)->mapTo(form.get(), QPoint()), control(check)->size());
        const QRect pictureRect(control(picture)->mapTo(form.get(), QPoint()),
                                control(picture)->size());
        EXPECT_TRUE(pictureRect.intersects(checkRect)) << check;
    }
    // The frame must be centred on the screen's available area to within one pixel in both
    // directions combined: an offset of (1, 0) passes, (1, 1) fails.
    const QPoint offCentre = form->frameGeometry().center() -
                             QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << ", " << offCentre.y();
}

// What the window shows once it is shown.

struct ShowRow {
    const char *label;
    friend void PrintTo(const ShowRow &row, std::ostream *os) { *os << row.label; }
    QByteArray sections;
    QString netDirCaption;
    bool netDirEnabled;
    bool netDirCheck;
    QString aliasCaption;
    bool aliasEnabled;
    bool aliasCheck;
};

class WindowShown : public WindowTest, public testing::TestWithParam<ShowRow> {};

TEST_P(WindowShown, CaptionsButtonsAndCheckMarks) {
    const ShowRow &row = GetParam();
    station.writeConfig(row.sections);
    EXPECT_TRUE(open().empty());
    EXPECT_EQ(button("buNetdir")->text(), row.netDirCaption);
    EXPECT_EQ(button("buNetdir")->isEnabled(), row.netDirEnabled);
    EXPECT_EQ(shown("imNetDirOk"), row.netDirCheck);
    EXPECT_EQ(button("buKovadb")->text(), row.aliasCaption);
    EXPECT_EQ(button("buKovadb")->isEnabled(), row.aliasEnabled);
    EXPECT_EQ(shown("imAliasOk"), row.aliasCheck);
}

// An empty value counts as acceptable: its button is disabled and its check shown. With no entries
// the button keeps its enabled, checked layout state, and the default alias is reported as
// correct.
INSTANTIATE_TEST_SUITE_P(
    Configurations, WindowShown,
    testing::Values(ShowRow{"root in lower case and an absolute alias",
                            "[ALIAS kovadb]\nPATH=C:\\kovadb\n\n[DRIVER PARADOX]\nNET DIR=c:\\ \n",
                            "NET DIR= c:\\ ", true, false, "Kovadb Alias = C:\\KOVADB", true,
                            false},
                    ShowRow{"empty value and the alias in another case",
                            "[ALIAS KovaDB]\nPATH=.\\KovaDB\n\n[DRIVER PARADOX]\nNET DIR=\n",
                            "NET DIR= ", false, true, "Kovadb Alias = .\\KOVADB", false, true},
                    // No network directory: the control keeps the state it was laid out with. No
                    // alias: the built-in default applies, and says so.
                    ShowRow{"no entries", "[DRIVER PARADOX]\nLANGDRIVER=ascii\n", "NET DIR= ", true,
                            true, "Kovadb Alias = .\\KOVADB (default, not configured)", false,
                            true}),
    RowName<ShowRow>);

// Repairing the network directory from each control that starts it.

struct NetDirClickRow {
    const char *label;
    friend void PrintTo(const NetDirClickRow &row, std::ostream *os) { *os << row.label; }
    const char *control;
    QByteArray storedValue;
};

class NetDirClick : public WindowTest, public testing::TestWithParam<NetDirClickRow> {};

// A Windows folder lets the repair find C:\Windows\Temp and create its temp folder.
TEST_P(NetDirClick, SetsTheWindowsTemporaryFolder) {
    station.makeFolders({QStringLiteral("Windows")});
    station.writeConfig("[ALIAS kovadb]\nPATH=.\\kovadb\n\n[DRIVER PARADOX]\nNET DIR=" +
                        GetParam().storedValue + "\n");
    ASSERT_TRUE(open().empty());

    EXPECT_TRUE(click(GetParam().control).empty());
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR= C:\\Windows\\Temp"));
    EXPECT_FALSE(button("buNetdir")->isEnabled());
    EXPECT_TRUE(shown("imNetDirOk"));
    EXPECT_EQ(station.config().DriverEntry(QStringLiteral("PARADOX"), QStringLiteral("NET DIR")),
              QStringLiteral("C:\\Windows\\Temp"));
    // The temporary folder is created with the name temp in lower case.
    EXPECT_EQ(station.driveTree(), (QStringList{"Windows", "Windows/temp"}));
    // The alias is not touched by this repair.
    EXPECT_EQ(button("buKovadb")->text(), QStringLiteral("Kovadb Alias = .\\KOVADB"));
}

// The check mark row stores the acceptable D:\lane, so the button is disabled and the repair is
// reached only through the picture under the check mark.
INSTANTIATE_TEST_SUITE_P(Controls, NetDirClick,
                         testing::Values(NetDirClickRow{"button", "buNetdir", "c:\\ "},
                                         NetDirClickRow{"picture", "Image1", "c:\\ "},
                                         NetDirClickRow{"top row picture", "Image5", "C:\\"},
                                         // The check mark lets the click through to its picture.
                                         NetDirClickRow{"check mark", "imNetDirOk", "D:\\lane"}),
                         RowName<NetDirClickRow>);

// Recreating the alias from each control that starts it.

struct AliasClickRow {
    const char *label;
    friend void PrintTo(const AliasClickRow &row, std::ostream *os) { *os << row.label; }
    const char *control;
    QByteArray aliasSection;
};

class AliasClick : public WindowTest, public testing::TestWithParam<AliasClickRow> {};

TEST_P(AliasClick, RecreatesTheStandardAlias) {
    station.writeConfig(GetParam().aliasSection + "\n[DRIVER PARADOX]\nNET DIR=c:\\ \n");
    ASSERT_TRUE(open().empty());

    EXPECT_TRUE(click(GetParam().control).empty());
    EXPECT_EQ(button("buKovadb")->text(), QStringLiteral("Kovadb Alias = .\\KOVADB"));
    EXPECT_FALSE(button("buKovadb")->isEnabled());
    EXPECT_TRUE(shown("imAliasOk"));
    EXPECT_EQ(station.config().GetAliasParams(QStringLiteral("kovadb")),
              (QStringList{"PATH=.\\kovadb", "DEFAULT DRIVER=PARADOX"}));
    // The network directory is not touched by this repair.
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR= c:\\ "));
    EXPECT_TRUE(button("buNetdir")->isEnabled());
}

// In the check mark row the alias is already correct but carries LANGDRIVER, which the recreation
// drops.
INSTANTIATE_TEST_SUITE_P(
    Controls, AliasClick,
    testing::Values(AliasClickRow{"button", "buKovadb", "[ALIAS kovadb]\nPATH=C:\\kovadb\n"},
                    AliasClickRow{"picture", "Image3", "[ALIAS kovadb]\nPATH=C:\\kovadb\n"},
                    AliasClickRow{"check mark", "imAliasOk",
                                  "[ALIAS kovadb]\nPATH=.\\kovadb\nLANGDRIVER=ascii\n"}),
    RowName<AliasClickRow>);

// Image6 hides the window; the configuration keeps its bytes and no temp folder appears even
// though a Windows folder exists.
TEST_F(Window, ExitPictureClosesTheWindowAndChangesNothing) {
    station.makeFolders({QStringLiteral("Windows")});
    station.writeConfig("[ALIAS kovadb]\nPATH=C:\\kovadb\n\n[DRIVER PARADOX]\nNET DIR=c:\\ \n");
    const QByteArray before = station.configBytes();
    ASSERT_TRUE(open().empty());
    EXPECT_TRUE(click("Image6").empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(station.configBytes(), before);
    EXPECT_EQ(station.driveTree(), QStringList{"Windows"});
}

TEST_F(Window, EngineThatCannotBeInitialisedShowsItsErrorOnceAndKeepsTheLayoutState) {
    station.makeFolders({QStringLiteral("Windows")});
    // The line without '=' makes loading fail.
    station.writeConfig("[DRIVER PARADOX]\nNET DIR=c:\\ \nthis is not an entry\n");
    const QByteArray before = station.configBytes();
    const QString error = loadError();
    ASSERT_FALSE(error.isEmpty());

    const std::vector<ErrorBox> boxes = open();
    // Only one box appears on opening, although both readings fail.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, error);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].title, QStringLiteral("KovaBdeConf"));
    // The NET DIR button takes the bare caption, while the alias button keeps the text it was laid
    // out with.
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR= "));
    EXPECT_TRUE(button("buNetdir")->isEnabled());
    EXPECT_TRUE(shown("imNetDirOk"));
    EXPECT_EQ(button("buKovadb")->text(), QStringLiteral("Alias = "));

    // Repairing does nothing but report the same error.
    const std::vector<ErrorBox> repairBoxes = click("buNetdir");
    ASSERT_EQ(repairBoxes.size(), 1u);
    EXPECT_EQ(repairBoxes[0].text, error);
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR= "));
    EXPECT_EQ(station.configBytes(), before);
    EXPECT_EQ(station.driveTree(), QStringList{"Windows"});
}

TEST_F(Window, RefusedWritesShowTheErrorAndTheCaptionsStay) {
    // Windows/Temp already exists, so the only failing step is writing the configuration file.
    station.makeFolders({QStringLiteral("Windows/Temp")});
    station.writeConfig("[ALIAS kovadb]\nPATH=C:\\kovadb\n\n[DRIVER PARADOX]\nNET DIR=c:\\ \n");
    const QByteArray before = station.configBytes();
    ASSERT_TRUE(open().empty());

    std::vector<ErrorBox> boxes;
    {
        WritesRefused refused;
        // Both repairs run while writes are refused; each click must give exactly one box.
        for (const char *control : {"buNetdir", "buKovadb"})
            for (const ErrorBox &box : click(control))
                boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 2u);
    for (const ErrorBox &box : boxes) {
        // Each box names the configuration file, and afterwards both captions, buttons and check
        // marks show the values still stored.
        EXPECT_TRUE(box.text.contains(station.configFile())) << box.text.toStdString();
        EXPECT_EQ(box.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(button("buNetdir")->text(), QStringLiteral("NET DIR= c:\\ "));
    EXPECT_TRUE(button("buNetdir")->isEnabled());
    EXPECT_FALSE(shown("imNetDirOk"));
    EXPECT_EQ(button("buKovadb")->text(), QStringLiteral("Kovadb Alias = C:\\KOVADB"));
    EXPECT_TRUE(button("buKovadb")->isEnabled());
    EXPECT_FALSE(shown("imAliasOk"));
    EXPECT_EQ(station.configBytes(), before);
}

} // namespace
