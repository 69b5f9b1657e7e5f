#pragma once

class QScrollArea;
class QWidget;

// Lets a scroll area show its page at full width, so only a vertical scroll bar ever appears and
// no field is cut off at the right. Call it once the page is filled.
void keepPageWidth(QScrollArea *area);

// Shrinks a window that would reach beyond the free area of its screen to fit into it, frame
// included, and centres it on its owner (or on the screen without a visible owner).
void fitIntoScreen(QWidget *window);

// The width a window needs for its caption to be read in full beside the title bar's icon and
// buttons; a narrow tool window otherwise shows it cut short.
int captionWidth(const QWidget *window);
