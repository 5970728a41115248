// The company address dialog over the address lines of the report context.
#include "Firma.h"

#include "errorbox.h"
#include "reports/headerblocks.h"
#include "settings/Firma.h"
#include "settings/reportcontext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace {

// Lets into an edit only what the company file can keep: characters of its code page.
class CodePageValidator : public QValidator {
public:
    CodePageValidator(const ReportContext &context, QObject *parent)
        : QValidator(parent), m_context(context) {}
    State validate(QString &input, int &) const override {
        return CodePageHolds(input, CompanyCodePage(m_context)) ? Acceptable : Invalid;
    }

private:
    const ReportContext &m_context;
};

// What the label beside a line says for each fit, in a dark colour that reads on the dialog.
struct FitShown {
    LangRow row;
    const char *colour;
};
constexpr FitShown FitsShown[] = {
    {txtCompanyFitFull, "#1b6e1b"},      // TextFit::Full
    {txtCompanyFitCondensed, "#8a5a00"}, // TextFit::Condensed
    {txtCompanyFitCut, "#b00020"},       // TextFit::Cut
};

// The edit each label stands beside, and the row of its caption: Edit4 is a free fourth
// address line without a label.
struct LabelPlace {
    int edit;
    const char *caption;
    LangRow row;
};
constexpr LabelPlace LabelPlaces[7] = {
    {1, "Name", txtCompanyName},
    {2, "Straße", txtCompanyStreet},
    {3, "Plz Ort", txtCompanyPostCodeCity},
    {5, "Telefon", txtCompanyPhone},
    {6, "Fax", txtCompanyFax},
    {7, "E-Mail", txtCompanyEmail},
    {8, "Internet", txtCompanyInternet},
};

} // namespace

TfoFirma::TfoFirma(ReportContext &context, QWidget *parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("foFirma"));
    setWindowTitle(QStringLiteral("Firmen Anschrift"));
    setModal(false);
    setAttribute(Qt::WA_QuitOnClose, false);

    auto *grid = new QGridLayout;
    for (int n = 1; n <= CompanyLineCount; ++n) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(n));
        // Wide enough for a full line, and taking no more than the file keeps.
        edit->setMaxLength(CompanyLineMax);
        edit->setValidator(new CodePageValidator(m_context, edit));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * (CompanyLineMax + 1));
        m_edits[size_t(n - 1)] = edit;
        grid->addWidget(edit, n - 1, 1);
        auto *fit = new QLabel(this);
        fit->setObjectName(QStringLiteral("laFit%1").arg(n));
        m_fits[size_t(n - 1)] = fit;
        grid->addWidget(fit, n - 1, 2);
        connect(edit, &QLineEdit::textChanged, this, [this, n] { showFit(n); });
    }
    for (size_t i = 0; i < m_labels.size(); ++i) {
        const LabelPlace &place = LabelPlaces[i];
        auto *label = new QLabel(QString::fromUtf8(place.caption), this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        label->setBuddy(m_edits[size_t(place.edit - 1)]);
        m_labels[i] = label;
        grid->addWidget(label, place.edit - 1, 0);
    }
    m_button1 = new QPushButton(QStringLiteral("Speichern"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    connect(m_button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(m_button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TfoFirma::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Restoring a minimised dialog keeps what the operator has typed so far.
    if (!event->spontaneous())
        FormShow();
}

void TfoFirma::FormShow() {
    for (int n = 1; n <= CompanyLineCount; ++n)
        m_edits[size_t(n - 1)]->setText(m_context.CompanyLines[size_t(n - 1)]);
}

void TfoFirma::Button1Click() {
    RunHandler(this, [this] {
        CompanyLineTexts edits;
        for (int n = 0; n < CompanyLineCount; ++n)
            edits[size_t(n)] = m_edits[size_t(n)]->text();
        SaveCompanyLines(m_context, edits);
        close();
    });
}

void TfoFirma::showFit(int line) {
    QLabel *label = m_fits[size_t(line - 1)];
    const QString text = m_edits[size_t(line - 1)]->text();
    const FitShown &shown = FitsShown[int(ReportBlocks::CompanyLineFit(line, text))];
    label->setText(text.isEmpty() ? QString() : m_context.Text(shown.row));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(shown.colour)));
}

void TfoFirma::Button2Click() {
    close();
}

void TfoFirma::ApplyCaptions(const ReportContext &context) {
    setWindowTitle(context.Text(txtCompanyTitle));
    for (size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i]->setText(context.Text(LabelPlaces[i].row));
    m_button1->setText(context.Text(txtSave));
    m_button2->setText(context.Text(txtCompanyCancel));
    // The column of the fit labels is as wide as the longest they can say.
    int fitWidth = 0;
    for (const FitShown &shown : FitsShown)
        fitWidth =
            std::max(fitWidth, m_fits[0]->fontMetrics().horizontalAdvance(context.Text(shown.row)));
    for (int n = 1; n <= CompanyLineCount; ++n) {
        m_fits[size_t(n - 1)]->setMinimumWidth(fitWidth);
        showFit(n);
    }
}
