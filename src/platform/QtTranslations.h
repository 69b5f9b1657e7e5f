#pragma once

class QCoreApplication;

// Loads Qt's own German texts (dialog buttons, context menus, file and image errors), which the
// program shows beside its own German texts. The program speaks German whatever the system's
// language; false when the catalogue is not installed (Qt's texts then stay English).
bool installQtTranslations(QCoreApplication &app);
