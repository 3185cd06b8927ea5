#pragma once

class QComboBox;

// Lets screen readers hear the choice of a selection list. Qt 6.4 gives a list only a name and a
// value, neither of which a screen reader reads as the choice over AT-SPI, and no selection
// interface there. Once installed, every selection list of the process exposes its chosen item as
// its text. Installed once per process; later calls do nothing.
void exposeListChoices();

// Tells screen readers the list's newly chosen item when the list is closed and has the keyboard
// focus, as after an arrow key; call it on each change of the choice.
void announceChoice(QComboBox* list);
