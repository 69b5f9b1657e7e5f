#pragma once

#include "testrun/RunOutcome.h"

#include <QColor>
#include <QSet>

class QTimer;
class QWidget;

// Shows what a run engine decided on the controls of a test window, found by name. Names the
// window lacks are collected in `missing` (a window under test keeps it empty).
void applyRunView(QWidget *window, const RunView &view, QSet<QString> &missing);

QColor runColour(RunColour colour);
void setTextColour(QWidget *widget, const QColor &colour);
void switchTimer(QTimer *timer, bool on);
