// A test station for the window tests: a working folder with its settings file, the lane on a
// pseudo-terminal behind "COM1:", the engine configuration kept out of the user's home, the error
// box recording instead of blocking, and the assistant's windows created as at start-up. An error
// box that the test did not take fails the test when the station ends.
#pragma once

#include "appwindows.h"
#include "pty.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <string>

class TestListTab;

struct TestStationSettings {
    int32_t PrintMode = 2;
    int32_t DeletePeriod = 1;
    int32_t ComPort = 1;
};

// The 32 bytes of a settings file: German, car, period 1, two plates.
QByteArray SettingsBytes(const TestStationSettings &settings);

// The registrations of a list tab's rows, top to bottom.
QStringList Plates(const TestListTab &tab);

class TestStation {
public:
    explicit TestStation(const TestStationSettings &settings = {});
    ~TestStation();

    // Creates the windows as the program does; show() runs the main window's show steps.
    void create();
    void start(); // create() and show the main window
    // A program folder of this station's own, inside its working folder.
    QString ownProgramFolder();
    // A station folder inside the working folder, read before the program folder ("Params.ini",
    // "languages.tsv") and written by the company dialog; the program folder keeps its pictures.
    QString ownStationFolder();

    TfoAssi &assi() const { return *windows->foAssi; }
    TestListTab &unprocessed() const;
    TestListTab &archive() const;
    QString path(const QString &name) const { return dir.filePath(name); }
    // "COMn:" leads to this device.
    void linkPort(int n, const QString &device);

    // A complete test of this registration as the lane sends it.
    static QByteArray TestBytes(const QByteArray &plate);
    // Plays a test into the lane and waits until the unprocessed list has `rows` rows.
    bool playAndWait(PseudoTerminal &line, const QByteArray &plate, int rows);

    // Stored rows, written directly as another program would have left them.
    void addTest(const QString &plate, const QDate &date, const QString &bearbeitet);
    void addVehicle(const QString &plate, const QString &name);

    // The error boxes shown and not yet taken. A test that expects error boxes takes them, and so
    // announces them; a box still untaken when the station ends (its windows closed) fails the
    // running test, so that no test passes with an error box up that it did not expect.
    QStringList takeErrors();
    const QStringList &errors() const { return m_errors; }
    // The untaken boxes' texts, one a line, for failure messages.
    std::string errorText() const;

    QTemporaryDir dir;
    // The program folder: the built programs' folder with its pictures, unless a test gives one
    // of its own (for "Params.ini" or "languages.tsv" that no other test may see).
    QString programFolder;
    QString stationFolder; // empty: none, the program folder alone
    PseudoTerminal lane;
    QDateTime now{QDate(2026, 3, 10), QTime(10, 0)};
    std::unique_ptr<AssistantWindows> windows;

private:
    QStringList m_errors; // what the error box showed
    QString m_previousDir;
    QByteArray m_previousConfig;
};

// When KOVA_SCREENSHOTS names a folder, the widget as it is painted now is saved there as
// name.png, for a person to look at; otherwise nothing happens.
void SaveScreenshot(QWidget *widget, const QString &name);
