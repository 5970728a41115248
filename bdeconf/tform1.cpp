// The window's controls, their layout and their event handlers. The handlers only call the checks
// and repairs of bdesetup and show what they report.
#include "tform1.h"

#include "base/error.h"
#include "bdesetup.h"
#include "errorbox.h"
#include "pictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Sizes in logical pixels; each picture is rendered at twice these.
constexpr int WindowWidth = 500;
constexpr int EntryPictureSize = 60;
constexpr int CheckMarkSize = 30;
constexpr int TopPictureSize = 36;
constexpr int InstructionPictureSize = 26;
constexpr int EntryButtonHeight = 44;

QLabel *Picture(const QPixmap &picture, const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    // Fixing the label to the logical size keeps the double-density pixmap from doubling the
    // label.
    label->setFixedSize(picture.deviceIndependentSize().toSize());
    return label;
}

QLabel *Text(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QFrame *Rule(QWidget *parent) {
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

// Fixed to the logical size of the picture, with a pointing hand to show it can be clicked.
ClickImage::ClickImage(const QPixmap &picture, QWidget *parent) : QLabel(parent) {
    setPixmap(picture);
    setFixedSize(picture.deviceIndependentSize().toSize());
    setCursor(Qt::PointingHandCursor);
}

void ClickImage::setOnClick(std::function<void()> onClick) {
    m_onClick = std::move(onClick);
}

void ClickImage::mousePressEvent(QMouseEvent *event) {
    // Only a left press arms a click; any other button's press disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

// A click is a press and a release of the left button on the picture.
void ClickImage::mouseReleaseEvent(QMouseEvent *event) {
    // Pressing on the picture, dragging off and releasing outside gives no click, since the
    // release point must lie inside the label.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Disarmed before the handler runs, so a release that arrives without a new press never
    // repeats the click.
    m_pressed = false;
    event->accept();
    if (click && m_onClick)
        m_onClick();
}

TForm1::TForm1(const QString &configFile, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_configFile(configFile) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KOVABDE Config"));

    Image5 = new ClickImage(RepairPicture(TopPictureSize), this);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image6 = new ClickImage(ExitPicture(TopPictureSize), this);
    Image6->setObjectName(QStringLiteral("Image6"));
    Label1 = Text(QStringLiteral("Check"), QStringLiteral("Label1"), this);
    Label1->setVisible(false);

    // Each entry: its picture with the check mark on top, and the button that shows and repairs
    // it. The check mark lets clicks through to the picture below.
    const auto entryPicture = [this](ClickImage *&image, QLabel *&checkMark, const QPixmap &picture,
                                     const QString &imageName, const QString &checkName) {
        auto *cell = new QWidget(this);
        // The cell is 70 x 70: the 60 picture at its top-left and the 30 check mark at (40, 40),
        // overlapping the picture's corner by 20.
        cell->setFixedSize(EntryPictureSize + CheckMarkSize / 3,
                           EntryPictureSize + CheckMarkSize / 3);
        image = new ClickImage(picture, cell);
        image->setObjectName(imageName);
        image->move(0, 0);
        checkMark = Picture(CheckMarkPicture(CheckMarkSize), checkName, cell);
        checkMark->setAttribute(Qt::WA_TransparentForMouseEvents);
        checkMark->move(cell->width() - CheckMarkSize, cell->height() - CheckMarkSize);
        checkMark->raise();
        return cell;
    };
    const auto entryButton = [this](const QString &text, const QString &name) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        // The caption may be long (a path); the button keeps the window's width and clips it.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setFixedHeight(EntryButtonHeight);
        QFont font = button->font();
        font.setPointSizeF(font.pointSizeF() * 1.1);
        button->setFont(font);
        return button;
    };
    QWidget *netDirCell = entryPicture(Image1, imNetDirOk, NetDirPicture(EntryPictureSize),
                                       QStringLiteral("Image1"), QStringLiteral("imNetDirOk"));
    QWidget *aliasCell = entryPicture(Image3, imAliasOk, AliasPicture(EntryPictureSize),
                                      QStringLiteral("Image3"), QStringLiteral("imAliasOk"));
    buNetdir = entryButton(QStringLiteral("NET DIR ="), QStringLiteral("buNetdir"));
    buKovadb = entryButton(QStringLiteral("Alias = "), QStringLiteral("buKovadb"));

    Label2 = Text(QStringLiteral("Click"), QStringLiteral("Label2"), this);
    Image2 = Picture(ButtonPicture(InstructionPictureSize), QStringLiteral("Image2"), this);
    Label3 = Text(QStringLiteral("=>"), QStringLiteral("Label3"), this);
    // The instruction line's smaller symbols are 22 pixels, against 26 for the button picture.
    Image4 = Picture(CheckMarkPicture(InstructionPictureSize - 4), QStringLiteral("Image4"), this);
    Label4 = Text(QStringLiteral("Click"), QStringLiteral("Label4"), this);
    Image7 = Picture(ExitPicture(InstructionPictureSize - 4), QStringLiteral("Image7"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(Image5);
    top->addStretch();
    top->addWidget(Label1);
    top->addWidget(Image6);

    auto *entries = new QGridLayout;
    entries->setHorizontalSpacing(14);
    entries->setVerticalSpacing(12);
    entries->addWidget(netDirCell, 0, 0);
    entries->addWidget(buNetdir, 0, 1, Qt::AlignVCenter);
    entries->addWidget(aliasCell, 1, 0);
    entries->addWidget(buKovadb, 1, 1, Qt::AlignVCenter);
    entries->setColumnStretch(1, 1);

    auto *instructions = new QHBoxLayout;
    instructions->setSpacing(8);
    for (QWidget *widget : {static_cast<QWidget *>(Label2), static_cast<QWidget *>(Image2),
                            static_cast<QWidget *>(Label3), static_cast<QWidget *>(Image4)})
        instructions->addWidget(widget, 0, Qt::AlignVCenter);
    instructions->addStretch();
    instructions->addWidget(Label4, 0, Qt::AlignVCenter);
    instructions->addWidget(Image7, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(Rule(this));
    layout->addLayout(entries);
    layout->addWidget(Rule(this));
    layout->addLayout(instructions);

    // Both the folder picture and the top gear picture run the network directory repair; the alias
    // has its own button and picture.
    connect(buNetdir, &QPushButton::clicked, this, [this] { buNetdirClick(); });
    Image1->setOnClick([this] { buNetdirClick(); });
    Image5->setOnClick([this] { buNetdirClick(); });
    connect(buKovadb, &QPushButton::clicked, this, [this] { buKovadbClick(); });
    Image3->setOnClick([this] { buKovadbClick(); });
    Image6->setOnClick([this] { Image6Click(); });

    // A fixed window of the layout's height.
    setFixedSize(WindowWidth, layout->sizeHint().height());
    // At this point the window may not yet have a native window or a frame size; showEvent centres
    // once more after the first show.
    CentreOnScreen();
}

// The whole window, frame included, in the middle of the screen's free area.
void TForm1::CentreOnScreen() {
    // Without a native window the primary screen is used; with no screen at all the window stays
    // where it is.
    const QScreen *screen =
        windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Shows that the window system sends, such as restoring from minimised, are ignored, so the
    // file is read again only on a show() call.
    if (event->spontaneous())
        return;
    // Only now does the window know the size of its frame.
    if (!m_centred) {
        CentreOnScreen();
        m_centred = true;
    }
    FormShow();
}

void TForm1::FormShow() {
    RunHandler(this, [this] {
        // The network directory is read first and its engine error held back, so both captions are
        // filled before any error box.
        const NetDirState netDir = ReadNetDir(m_configFile);
        ApplyNetDir(netDir);
        // The alias error is rethrown only when the network directory read succeeded; otherwise
        // the engine error below is shown instead.
        try {
            ApplyAlias(ReadAlias(m_configFile));
        } catch (const KovaError &) {
            // Both reads failed on the same file: one error box is enough.
            if (netDir.engineError.isEmpty())
                throw;
        }
        if (!netDir.engineError.isEmpty())
            throw KovaError(netDir.engineError);
    });
}

void TForm1::buNetdirClick() {
    RunHandler(this, [this] {
        const NetDirRepair repair = RepairNetDir(m_configFile);
        // The entry as the repair found it, until the value read back below replaces it.
        if (!repair.foundCaption.isEmpty())
            buNetdir->setText(repair.foundCaption);
        ApplyNetDir(repair.state);
        // The error is raised after the entry read back is applied, so the window shows the
        // current state behind the box.
        if (!repair.engineError.isEmpty())
            throw KovaError(repair.engineError);
    });
}

void TForm1::buKovadbClick() {
    // When RecreateAlias throws, the caption and check mark keep their previous state and only the
    // error box appears.
    RunHandler(this, [this] { ApplyAlias(RecreateAlias(m_configFile)); });
}

void TForm1::Image6Click() {
    close();
}

void TForm1::ApplyNetDir(const NetDirState &state) {
    buNetdir->setText(state.caption);
    buNetdir->setToolTip(state.caption);
    // With no value read, enabled state and check mark are left as they were; otherwise an
    // acceptable entry disables its button and shows the check mark, while the pictures still call
    // the repair.
    if (state.acceptable) {
        buNetdir->setEnabled(!*state.acceptable);
        imNetDirOk->setVisible(*state.acceptable);
    }
}

void TForm1::ApplyAlias(const AliasState &state) {
    buKovadb->setText(state.caption);
    buKovadb->setToolTip(state.caption);
    // Same rule as the network directory: a correct alias disables the button and shows the check
    // mark, and the database picture still calls the recreation.
    if (state.correct) {
        buKovadb->setEnabled(!*state.correct);
        imAliasOk->setVisible(*state.correct);
    }
}
