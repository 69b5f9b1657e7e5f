#pragma once

#include "testwindows/WasserPrufungHauptForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// Helpers that drive the water window by control name, as a user reaches the controls.
namespace WaterWindow {

TWasserPrufungHauptForm *form();
template <class W> W *control(const QString &name)
{
    return form()->template findChild<W *>(name);
}
QString text(const QString &name);
void click(const QString &name);
void choose(const QString &combo, int index);
// Types into an edit as keystrokes, so input filters and change handlers run.
void type(const QString &name, const QString &keys);
// Tester, client and the standard with item index `standard`.
void fillMasterData(int standard, const QString &client = QStringLiteral("Stadtwerke"));
// Object page `page` as a concrete cylinder shaft of 1000 mm, 1500 mm high and filled, without
// cone and rings.
void fillShaftPage(int page);

} // namespace WaterWindow
