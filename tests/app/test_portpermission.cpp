// A serial port the user may not open: the port says why, and the station tells the operator
// once what to do, while it keeps trying; a real pseudo-terminal whose device the test makes
// unreadable for the user the port is opened as.
#include "app/currenttest.h"
#include "app/station.h"
#include "link/comport.h"
#include "pty.h"
#include "store/database.h"
#include "teststate.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root may open any device, so as root the port is opened with the effective user nobody (the
// file system checks the effective user); an ordinary user is refused by mode 000.
class AsPortUser {
public:
    AsPortUser() {
        if (geteuid() == 0) {
            m_switched = setegid(65534) == 0 && seteuid(65534) == 0;
            EXPECT_TRUE(m_switched) << "cannot act as the user nobody";
        }
    }
    ~AsPortUser() {
        if (m_switched) {
            EXPECT_EQ(seteuid(0), 0);
            EXPECT_EQ(setegid(0), 0);
        }
    }

private:
    bool m_switched = false;
};

// The device may be opened by its owner only (root), or by nobody at all when the test is not
// root; allow() gives everybody read and write.
void Refuse(const QString &device) {
    ASSERT_EQ(chmod(device.toLocal8Bit().constData(), geteuid() == 0 ? 0600 : 0000), 0);
}
void Allow(const QString &device) {
    ASSERT_EQ(chmod(device.toLocal8Bit().constData(), 0666), 0);
}

struct Recorder : StationListener {
    QStringList errors;
    QList<PortState> states;
    void StationError(const Said &error) override { errors << error.English(); }
    void PortStateChanged(PortState state) override { states << state; }
};

TEST(PortPermission, TheMessageNamesTheDeviceTheGroupAndWhatToDo) {
    const QString text = TComport::PermissionText(QStringLiteral("/dev/ttyUSB0")).English();
    for (const char *part : {"/dev/ttyUSB0", "permission denied", "group dialout", "log in again"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << text.toStdString();
}

TEST(PortPermission, ARefusedDeviceIsTellingAndAMissingOneIsNot) {
    PseudoTerminal line;
    ASSERT_TRUE(line.isOpen());
    Refuse(line.slavePath());
    struct Case {
        QString name;
        bool denied;
    };
    const Case cases[] = {{line.slavePath(), true},
                          {QStringLiteral("/dev/kova-no-such-port"), false}};
    for (const Case &c : cases) {
        TComport port;
        {
            AsPortUser user;
            EXPECT_EQ(port.Open(c.name), TComport::InvalidHandle) << c.name.toStdString();
        }
        EXPECT_TRUE(port.Waiting());
        EXPECT_EQ(port.PermissionDenied(), c.denied) << c.name.toStdString();
        EXPECT_EQ(port.OpenErrorText().English().contains(QLatin1String("dialout")), c.denied);
        EXPECT_EQ(port.OpenErrorText().English().contains(c.name), c.denied);
    }
    Allow(line.slavePath());
}

TEST(PortPermission, TheStationTellsItOnceKeepsTryingAndOpensOnceAllowed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PseudoTerminal line;
    ASSERT_TRUE(line.isOpen());
    Refuse(line.slavePath());

    KovaDatabase database(dir.filePath(QStringLiteral("kovadb")));
    std::unique_ptr<AppState> state = MakeTestState();
    CurrentTest current(*state, database);
    Recorder recorder;
    qint64 steadyMs = 0;
    StationClock clock;
    clock.steadyMs = [&steadyMs] { return steadyMs; };
    Station station(*state, database, current, recorder, nullptr, clock);
    {
        AsPortUser user;
        station.OpenPort(line.slavePath());
        // Tried again every second: still refused, still told only once.
        for (int i = 0; i < 5; ++i) {
            steadyMs += TComport::ReopenIntervalMs;
            station.Poll();
        }
    }
    ASSERT_EQ(recorder.errors.size(), 1) << recorder.errors.join('\n').toStdString();
    EXPECT_EQ(recorder.errors.first(), TComport::PermissionText(line.slavePath()).English());
    EXPECT_EQ(station.portState(), PortState::Waiting);

    Allow(line.slavePath());
    {
        AsPortUser user;
        steadyMs += TComport::ReopenIntervalMs;
        station.Poll();
    }
    EXPECT_EQ(station.portState(), PortState::Open);
    EXPECT_EQ(recorder.errors.size(), 1);
    station.ClosePort();
}

} // namespace
