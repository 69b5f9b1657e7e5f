#pragma once

class QLabel;

// Keeps the whole text of `label` within its width: whenever it is drawn, its font steps down
// from the one it has now towards `minimumPointSize` until the text fits (a text that does not fit
// even then is drawn at the minimum). A shorter text gets the first font back.
void keepTextWithinWidth(QLabel *label, double minimumPointSize);
