#include "airtest/MuffenAuswahlenForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TMuffenAuswahlenForm *MuffenAuswahlenForm = nullptr;

TMuffenAuswahlenForm::TMuffenAuswahlenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenAuswahlenForm"));
    setWindowTitle(QStringLiteral("Muffe auswählen"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
