#pragma once

// Without a window manager nobody raises or activates a window when it opens: a test window
// would open beneath the main window and get no keys, so a button seems to do nothing. Once
// installed, every window the program shows comes to the front and takes the keyboard focus;
// a window that shows without activating (a display that takes no keys) only comes to the front.
// Installed once, on the application; a second call changes nothing.
void bringShownWindowsToFront();
