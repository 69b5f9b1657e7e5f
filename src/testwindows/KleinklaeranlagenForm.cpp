#include "testwindows/KleinklaeranlagenForm.h"

#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenSaverRefusal.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TKleinklaeranlagenForm *KleinklaeranlagenForm = nullptr;

TKleinklaeranlagenForm::TKleinklaeranlagenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KleinklaeranlagenForm"));
    setWindowTitle(QStringLiteral("PeloDP"));
    auto *layout = new QVBoxLayout(this);
    EditBetreiberAnscprechpartner = addOperatorEdits(this, layout, QStringLiteral("EditBetreiberAnscprechpartner"));
    Label4 = named<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("suche ..."));
    layout->addWidget(Label4);
    layout->addStretch();
    refuseScreenSaver(this);
}
