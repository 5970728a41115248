/*
 * Three function-local statics hold the error-box hook, the unstored-question hook and the
 * wording. The Set functions replace them, and every show call consults them. Each box text passes
 * through BoxWorded first. With a hook installed, the text goes to the hook instead of a
 * QMessageBox. PostErrorBox keeps a queue of texts and opens one box at a time without blocking,
 * showing the next text when the open box finishes.
 */
#include "errorbox.h"

#include "base/error.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace {

ErrorBoxHook &Hook() {
    static ErrorBoxHook hook;
    return hook;
}

UnstoredQuestionHook &QuestionHook() {
    static UnstoredQuestionHook hook;
    return hook;
}

BoxWording &Wording() {
    static BoxWording wording;
    return wording;
}

} // namespace

void SetBoxWording(BoxWording wording) {
    Wording() = std::move(wording);
}

QString BoxWorded(const Said &said) {
    return Wording() ? Wording()(said) : said.English();
}

void SetUnstoredQuestionHook(UnstoredQuestionHook hook) {
    QuestionHook() = std::move(hook);
}

UnstoredChoice AskAboutUnstoredTests(QWidget *parent, const QString &question,
                                     const QString &waitCaption, const QString &saveCaption) {
    // A hook answers without any box being shown.
    if (QuestionHook())
        return QuestionHook()(question);
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), question,
                    QMessageBox::NoButton, parent);
    QPushButton *wait = box.addButton(waitCaption, QMessageBox::RejectRole);
    box.addButton(saveCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(wait);
    box.exec();
    // The result is Wait only when the wait button was the one clicked; any other outcome gives
    // SaveToFile.
    return box.clickedButton() == wait ? UnstoredChoice::Wait : UnstoredChoice::SaveToFile;
}

void ShowInfoBox(QWidget *parent, const Said &said) {
    const QString text = BoxWorded(said);
    // Info texts go to the same hook as errors.
    if (Hook()) {
        Hook()(parent, text);
        return;
    }
    QMessageBox::information(parent, QCoreApplication::applicationName(), text);
}

void SetErrorBoxHook(ErrorBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowErrorBox(QWidget *parent, const Said &said) {
    const QString text = BoxWorded(said);
    if (Hook()) {
        Hook()(parent, text);
        return;
    }
    QMessageBox::critical(parent, QCoreApplication::applicationName(), text);
}

namespace {

// The errors posted while a box is open, and the open box.
struct PostedErrors {
    QPointer<QMessageBox> box;
    QStringList waiting;
};

PostedErrors &Posted() {
    static PostedErrors posted;
    return posted;
}

void ShowNextPosted(QWidget *parent) {
    PostedErrors &posted = Posted();
    // This returns while a box is open. The QPointer also becomes null if the box is deleted.
    if (posted.box || posted.waiting.isEmpty())
        return;
    auto *box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(),
                                posted.waiting.takeFirst(), QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Closed by the operator: the next text follows. (A box that goes with its window says
    // nothing more.)
    QObject::connect(box, &QMessageBox::finished, box, [parent] {
        // The pointer is reset first; otherwise ShowNextPosted would see the finished box and
        // return.
        Posted().box = nullptr;
        ShowNextPosted(parent);
    });
    posted.box = box;
    // open() returns at once, unlike exec(), so receiving goes on.
    box->open();
}

} // namespace

void PostErrorBox(QWidget *parent, const Said &said) {
    const QString text = BoxWorded(said);
    if (Hook()) {
        Hook()(parent, text);
        return;
    }
    PostedErrors &posted = Posted();
    // Example: the same text posted three times while its box is open is shown once. Once that box
    // has closed, the text can be posted again.
    if ((posted.box && posted.box->text() == text) || posted.waiting.contains(text))
        return;
    posted.waiting << text;
    ShowNextPosted(parent);
}

void RunHandler(QWidget *parent, const std::function<void()> &handler) {
    if (const std::optional<Said> said = CaughtSaid(handler))
        ShowErrorBox(parent, *said);
}

std::function<void(const Said &)> ErrorBoxFor(QWidget *parent) {
    // The returned function may outlive the parent; through the QPointer it then passes null
    // instead of a dangling pointer.
    QPointer<QWidget> guarded(parent);
    return [guarded](const Said &said) { ShowErrorBox(guarded.data(), said); };
}
