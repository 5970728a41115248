// kovactl is two programs. The one on the path, "kovactl", holds the commands that draw nothing
// and needs only Qt Core and Qt Sql, so that such a command starts about as fast as the sqlite3
// shell; any other call (a command that draws a report or a page, may print or open a serial
// port, may read Paradox tables; the overview, a wrong command) it hands over, with the same
// arguments, to the full program "kovactl-full", which holds every command.
#pragma once

#include <QCoreApplication>
#include <memory>

struct KovactlCommand;

// The full program's file name.
inline constexpr const char *KovactlFullName = "kovactl-full";

// The application a call runs in; named is the command the arguments name, or null. The full
// program makes a GUI application (offscreen, the report fonts set up) for a command that paints,
// else a core application. kovactl hands a call it has no command for over to the full program
// (this does not return; when the full program cannot be started, it says why and exits with 1).
std::unique_ptr<QCoreApplication> MakeKovactlApplication(const KovactlCommand *named, int &argc,
                                                         char **argv);
