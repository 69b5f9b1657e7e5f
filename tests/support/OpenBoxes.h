#pragma once

#include <QList>
#include <QString>

class QAbstractButton;
class QMessageBox;

// The message boxes that stand open with the text `text`, as the user sees them.
QList<QMessageBox *> openBoxes(const QString &text);
// Clicks `button` as the window system delivers a click to its window: Qt drops it when a modal
// window blocks that window.
void clickThroughWindowSystem(QAbstractButton *button);
