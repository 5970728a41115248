// The curve preview window. Its content comes with the result views; here it exists from
// start-up on.
#pragma once

#include <QDialog>

class TfoLgrafik : public QDialog {
public:
    explicit TfoLgrafik(QWidget *parent = nullptr);
};
