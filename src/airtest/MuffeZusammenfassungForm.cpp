#include "airtest/MuffeZusammenfassungForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TMuffeZusammenfassungForm *MuffeZusammenfassungForm = nullptr;

TMuffeZusammenfassungForm::TMuffeZusammenfassungForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffeZusammenfassungForm"));
    setWindowTitle(QStringLiteral("Muffenprüfung"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
