#pragma once

class QApplication;

// A single-line field (a QLineEdit, also the edit of an editable combo box) never holds a line
// break: in a pasted, dropped or set text each break becomes a blank, as everything that takes
// these fields (the settings file, the records, the protocol names) takes them as one line.
// Fields that check their input themselves (numbers, times, spin boxes) keep their own check,
// which refuses a line break anyway.
void keepSingleLineFieldsOnOneLine(QApplication &app);
