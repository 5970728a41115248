// The status line at the foot of the main window: the serial port and its state, when the last
// test arrived, a test being received now with its size so far, the printer with the print mode,
// and the database the tests go to. It shows what it is told; its texts follow the language.
#pragma once

#include "app/station.h"

#include <QDateTime>
#include <QStatusBar>

class QLabel;
struct ReportContext;

class StatusLine : public QStatusBar {
public:
    explicit StatusLine(const ReportContext &context, QWidget *parent = nullptr);

    void setPort(const QString &name, PortState state, bool permissionDenied);
    // Invalid: no test received yet.
    void setLastTest(const QDateTime &when);
    // The bytes of the test under way; 0 when none is.
    void setReceiving(qint64 bytes);
    void setPrinter(const QString &printer, int printMode);
    void setDatabase(const QString &location);
    // Writes every field anew in the current language.
    void ApplyCaptions();

    QLabel *portLabel() const { return m_port; }
    QLabel *lastTestLabel() const { return m_lastTest; }
    QLabel *receivingLabel() const { return m_receiving; }
    QLabel *printerLabel() const { return m_printer; }
    QLabel *databaseLabel() const { return m_database; }

private:
    QLabel *field(const char *name);

    const ReportContext &m_context;
    QLabel *m_port, *m_lastTest, *m_receiving, *m_printer, *m_database;
    QString m_portName;
    PortState m_portState = PortState::Closed;
    bool m_permissionDenied = false;
    QDateTime m_lastTestTime;
    qint64 m_receivingBytes = 0;
    QString m_printerName;
    int m_printMode = 2;
    QString m_databaseLocation;
};
