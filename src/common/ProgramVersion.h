#pragma once

#include <QString>

// The program's file version a.b.c.d and its shown form a.b.d (the third field is never shown).
QString fileVersionText();
QString programVersionText();
QString programVersionText(int major, int minor, int patch, int build);
