// The windows of the company address, the employee text lines and the curve preview. Their
// content comes with the employee and company settings and the result views; here they exist,
// with their captions, from start-up on, so the menus can show them.
#pragma once

#include <QDialog>

class TfoFirma : public QDialog {
public:
    explicit TfoFirma(QWidget *parent = nullptr);
};

class TfoLgrafik : public QDialog {
public:
    explicit TfoLgrafik(QWidget *parent = nullptr);
};

class TfoMitarbeiter : public QDialog {
public:
    explicit TfoMitarbeiter(QWidget *parent = nullptr);
};
