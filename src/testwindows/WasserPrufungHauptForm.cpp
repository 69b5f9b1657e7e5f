#include "testwindows/WasserPrufungHauptForm.h"

#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenSaverRefusal.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TWasserPrufungHauptForm *WasserPrufungHauptForm = nullptr;

TWasserPrufungHauptForm::TWasserPrufungHauptForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WasserPrufungHauptForm"));
    setWindowTitle(QStringLiteral("PeloDP"));
    auto *layout = new QVBoxLayout(this);
    EditBetreiberAnsprechpartner = addOperatorEdits(this, layout, QStringLiteral("EditBetreiberAnsprechpartner"));
    Label4 = named<QLabel>(this, QStringLiteral("Label4"));
    Label4->setText(QStringLiteral("suche ..."));
    layout->addWidget(Label4);
    layout->addStretch();
    refuseScreenSaver(this);
}
