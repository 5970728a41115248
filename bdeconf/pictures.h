// The utility's own pictures, drawn in code so that they stay sharp at any screen scale: the
// network folder, the database, the check mark, the repair gear, the exit symbol and the button of
// the instruction line.
#pragma once

#include <QPixmap>

QPixmap NetDirPicture(int size);
QPixmap AliasPicture(int size);
QPixmap CheckMarkPicture(int size);
QPixmap RepairPicture(int size);
QPixmap ExitPicture(int size);
QPixmap ButtonPicture(int size);
