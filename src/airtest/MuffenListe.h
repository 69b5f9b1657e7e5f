#pragma once

#include "testrun/RunOutcome.h"

#include <QString>

class QTableWidget;
class QWidget;

// The list of stored joints (StringGrid1) of the joint capture and the joint selection: one row
// per joint of the test with `key`, read from "PeloDP.db". A database error is shown and leaves
// the list as it was.
void fillJointList(QTableWidget *grid, const QString &key);
// The list as a new window shows it: its header row and no joint.
void prepareJointList(QTableWidget *grid);
// Shows the texts (and colours) of a view meant for this window: the entries named with the
// window's instance name in front ("MuffeZusammenfassungForm.EditStartdruck").
void applyWindowTexts(QWidget *window, const RunView &view);
