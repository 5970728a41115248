// Font faces the reports ask for, mapped to the faces installed here.
#pragma once

// "Arial" is answered by Liberation Sans (metric-compatible) and "LiquidCrystal", the face of
// the bar figures, by the seven-segment DSEG7 Classic. Call once after the application object
// exists.
void InstallFontSubstitutions();
