#pragma once

// Creates every window of the program once, in the program's order, and sets each window's
// program-wide instance pointer; HauptForm comes first and is the main window.
void createAppWindows();
// Destroys them again in reverse order and clears the instance pointers.
void destroyAppWindows();
