// What every window shows in each language: one row per control (by its layout name) with its
// German, English and French text, and a reader that finds the control in the running windows.
#pragma once

#include <QString>
#include <vector>

class QWidget;
struct AssistantWindows;

struct ExpectedCaption {
    enum Part { Text, Hint, Column };
    const char *window;  // the window's object name ("foAssi")
    const char *control; // the control's object name; "" for the window's own caption
    Part part;
    int column;           // 0-based, for Column
    const char *texts[3]; // German, English, French (UTF-8)
};

// Every caption the assistant sets from the language table, window by window.
const std::vector<ExpectedCaption> &ExpectedCaptions();

// The text the control shows now: a window's title, a label's, button's or action's text, a
// group box's title, a tab page's tab text, a control's hint, a grid's column title. Fails the
// running test (and gives an empty text) when the control is not there exactly once.
QString ShownCaption(AssistantWindows &windows, const ExpectedCaption &caption);
