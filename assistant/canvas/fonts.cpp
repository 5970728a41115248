/*
 * Tells Qt which installed faces stand in for the two faces reports request.
 */
#include "canvas/fonts.h"

#include <QFont>

void InstallFontSubstitutions() {
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("LiquidCrystal"), QStringLiteral("DSEG7 Classic"));
}
