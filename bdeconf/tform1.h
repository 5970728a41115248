// TForm1, the one window of KovaBdeConf: shows the network directory and the alias kovadb with a
// check mark for each entry in order, and repairs them on a click.
#pragma once

#include <QLabel>
#include <QString>
#include <functional>

class QPushButton;
struct AliasState;
struct NetDirState;

// A picture that acts on a click, as the window's images do.
class ClickImage : public QLabel {
public:
    explicit ClickImage(const QPixmap &picture, QWidget *parent = nullptr);
    void setOnClick(std::function<void()> onClick);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onClick;
    bool m_pressed = false;
};

class TForm1 : public QWidget {
public:
    // The window works on the engine configuration file given (the assistant's:
    // EngineConfig::DefaultFilePath()).
    explicit TForm1(const QString &configFile, QWidget *parent = nullptr);

    void FormShow();
    void buNetdirClick();
    void buKovadbClick();
    void Image6Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CentreOnScreen();
    void ApplyNetDir(const NetDirState &state);
    void ApplyAlias(const AliasState &state);

    QString m_configFile;
    bool m_centred = false;
    QPushButton *buNetdir;
    QPushButton *buKovadb;
    ClickImage *Image1;
    ClickImage *Image3;
    ClickImage *Image5;
    ClickImage *Image6;
    QLabel *imNetDirOk;
    QLabel *imAliasOk;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Image2;
    QLabel *Image4;
    QLabel *Image7;
};
