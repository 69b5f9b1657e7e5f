#include "airtest/MuffenErfassenForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TMuffenErfassenForm *MuffenErfassenForm = nullptr;

TMuffenErfassenForm::TMuffenErfassenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenErfassenForm"));
    setWindowTitle(QStringLiteral("Muffe erfassen"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
