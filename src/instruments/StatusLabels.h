#pragma once

#include "instruments/PollerView.h"

#include <QColor>

class QLabel;

// The text colour of a status colour (RGB 0,128,0 / 255,0,0 / 0,255,0); invalid for Kept.
QColor statusColourOf(StatusColour colour);

// Shows `which` of the device status model on `label` from now on: its current text and colour
// at once, then every change, for as long as the label lives.
void showDeviceStatus(QLabel *label, StatusLabel which);
