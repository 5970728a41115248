// The fields of the status line and their texts.
#include "statusline.h"

#include "settings/reportcontext.h"

#include <QLabel>
#include <QLocale>

StatusLine::StatusLine(const ReportContext &context, QWidget *parent)
    : QStatusBar(parent), m_context(context) {
    setObjectName(QStringLiteral("StatusLine"));
    setSizeGripEnabled(false);
    // Each field is a plain-text label parented to the status line, so texts are never read as
    // rich text.
    m_port = field("laPort");
    m_lastTest = field("laLetzterTest");
    m_receiving = field("laEmpfang");
    m_receiving->setStyleSheet(QStringLiteral("color: #006000; font-weight: bold;"));
    m_printer = field("laDrucker");
    m_database = field("laDatenbankOrt");
    // The database's place may be long: it gives way first.
    m_database->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_port);
    addWidget(m_lastTest);
    addWidget(m_receiving);
    addWidget(m_printer);
    addWidget(m_database, 1);
    ApplyCaptions();
}

QLabel *StatusLine::field(const char *name) {
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

void StatusLine::setPort(const QString &name, PortState state, bool permissionDenied) {
    // Each setter returns early when nothing changed, because ApplyCaptions rewrites every field.
    // setDatabase always reapplies.
    if (name == m_portName && state == m_portState && permissionDenied == m_permissionDenied)
        return;
    m_portName = name;
    m_portState = state;
    m_permissionDenied = permissionDenied;
    ApplyCaptions();
}

void StatusLine::setLastTest(const QDateTime &when) {
    if (when == m_lastTestTime)
        return;
    m_lastTestTime = when;
    ApplyCaptions();
}

void StatusLine::setReceiving(qint64 bytes) {
    if (bytes == m_receivingBytes)
        return;
    m_receivingBytes = bytes;
    ApplyCaptions();
}

void StatusLine::setPrinter(const QString &printer, int printMode) {
    if (printer == m_printerName && printMode == m_printMode)
        return;
    m_printerName = printer;
    m_printMode = printMode;
    ApplyCaptions();
}

void StatusLine::setDatabase(const QString &location) {
    m_databaseLocation = location;
    ApplyCaptions();
}

void StatusLine::ApplyCaptions() {
    const ReportContext &s = m_context;
    // Open wins over everything, then a denied permission, then Waiting. A waiting port with
    // permission denied therefore shows the no-permission text.
    LangRow portRow = txtPortClosed;
    if (m_portState == PortState::Open)
        portRow = txtPortOpen;
    else if (m_permissionDenied)
        portRow = txtPortNoPermission;
    else if (m_portState == PortState::Waiting)
        portRow = txtPortWaiting;
    QString port = m_portName;
    // Colons are stripped from the port name, so "COM1:" shows as "COM1".
    port.remove(QLatin1Char(':'));
    m_port->setText(s.Text(txtStatusPort).arg(port, s.Text(portRow)));
    m_lastTest->setText(m_lastTestTime.isValid()
                            ? s.Text(txtStatusLastTest)
                                  .arg(m_lastTestTime.toString(QStringLiteral("dd.MM.yy HH:mm")))
                            : s.Text(txtStatusNoTest));
    // Whole kilobytes, at least one, so that the first bytes of a test already show.
    const qint64 kilobytes = (m_receivingBytes + 1023) / 1024;
    m_receiving->setText(s.Text(txtStatusReceiving).arg(kilobytes));
    m_receiving->setVisible(m_receivingBytes > 0);
    const QString printer =
        m_printerName.isEmpty() ? s.Text(txtStatusDefaultPrinter) : m_printerName;
    m_printer->setText(s.Text(txtStatusPrinter)
                           .arg(printer, s.Text(m_printMode == 1 ? txtSettingsPrintNow
                                                                 : txtSettingsPrintConfirm)));
    m_database->setText(s.Text(txtStatusDatabase).arg(m_databaseLocation));
    m_database->setToolTip(m_databaseLocation);
}
