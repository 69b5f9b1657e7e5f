#include "airtest/PeloHDHauptForm.h"

#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ProgressDialog.h"
#include "platform/dialogs/ScreenSaverRefusal.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TPeloHDHauptForm *PeloHDHauptForm = nullptr;

TPeloHDHauptForm::TPeloHDHauptForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PeloHDHauptForm"));
    setWindowTitle(QStringLiteral("PeloDP"));
    auto *layout = new QVBoxLayout(this);
    EditBetreiberAnscprechpartner = addOperatorEdits(this, layout, QStringLiteral("EditBetreiberAnscprechpartner"));
    Label4 = named<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("suche ..."));
    layout->addWidget(Label4);
    JvProgressDialog1 = new TJvProgressDialog(this);
    JvProgressDialog1->setObjectName(QStringLiteral("JvProgressDialog1"));
    layout->addStretch();
    refuseScreenSaver(this);
}
