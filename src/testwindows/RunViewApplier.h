#pragma once

#include "testrun/RunOutcome.h"

#include <QColor>
#include <QSet>

class QTimer;
class QWidget;

// The colours of a run's view on screen.
QColor colourOf(RunColour colour);
void switchTimer(QTimer *timer, bool on);
void setTextColour(QWidget *widget, const QColor &colour);
// Shows a run's view on the window's controls, found by name: texts of labels, buttons and edits,
// the background of panels ("Panel...") or the text colour of the others (RunColour::Design: the
// colours the widget was built with), enabled and visible.
// Names the window lacks are collected in `missing`.
void applyRunView(QWidget *window, const RunView &view, QSet<QString> *missing = nullptr);
// Performs the actions every test window performs alike: messages, sounds, the run timer, the
// main window's polling and the forwarding of a reading. False for any other action.
bool performSharedRunAction(const RunAction &action, QTimer *runTimer);
