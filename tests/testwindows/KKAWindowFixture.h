#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class TKleinklaeranlagenForm;

// Helpers that drive the small-plant window by control name, as a user reaches the controls.
namespace KKAWindow {

TKleinklaeranlagenForm *form();
QWidget *widget(const QString &name);
template <class W> W *control(const QString &name)
{
    return qobject_cast<W *>(widget(name));
}
QString text(const QString &name);
void click(const QString &name);
void choose(const QString &combo, int index);
// Types into an edit as keystrokes, so input filters and change handlers run.
void type(const QString &name, const QString &keys);
// Fills master data and chamber `chamber` with a concrete cylinder tank that needs a run:
// standard "DIN 4261", diameter 2000 mm, height and fill height 1500 mm, no cone, prefill "Nein".
void fillConcreteChamber(int chamber);
// A settings file in `folder` with its first-start values and report number 17.
void writeSettings(const QString &folder);
void fillMasterData(const QString &client = QStringLiteral("Stadtwerke"));

} // namespace KKAWindow
