#pragma once

// Gives every plain scroll area (QScrollArea, and what Qt reads as a bare QAbstractScrollArea, such
// as the live charts) an accessible interface that answers a question for a child it no longer
// has with no child. Qt 6.4's own one hands out child(i) without looking at i, and its bridge
// passes on whatever index a screen reader or an on-screen keyboard asks for. Such a reader counts
// the children first and asks for each afterwards; when a scroll bar hides in between (a page
// changes, a window is maximised, the load on the machine widens the gap) Qt reads past the end of
// its list and takes what lies there for an object, and the program dies. The children, their
// order, role and everything else stay as Qt has them. Installed once, right after the
// application object is made and before any widget has an interface.
void answerStaleChildQuestionsOfScrollAreas();
