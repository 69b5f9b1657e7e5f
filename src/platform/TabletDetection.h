#pragma once

// Whether the program runs on a tablet computer: a touch screen among the input devices.
// PELODP_TABLET=1 or PELODP_TABLET=0 decides instead.
bool isTabletComputer();
