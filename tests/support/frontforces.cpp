/*
 * Rewrites print data line by line, tracking the current "$" section, and replaces the right force
 * only on data lines of section "$00".
 */
#include "frontforces.h"

#include <QList>

QByteArray WithFrontRightForces(const QByteArray &printData, int percent) {
    // The data lines of the front axle's section: "LLLL  0 PPP RRRR", 16 characters.
    QList<QByteArray> lines = printData.split('\n');
    bool front = false;
    for (QByteArray &line : lines) {
        const QByteArray bare = line.trimmed();
        if (bare.startsWith('$')) {
            front = bare == "$00";
            continue;
        }
        if (!front || bare.isEmpty() || bare.startsWith("LI"))
            continue;
        const int right = line.mid(0, 4).trimmed().toInt() * percent / 100;
        // Characters 11 to 15 become the new value right-justified; a left force 1234 at 60 %
        // gives 74040 / 100 = 740, truncated.
        line = line.left(11) + QByteArray::number(right).rightJustified(5, ' ') + line.mid(16);
    }
    return lines.join('\n');
}
