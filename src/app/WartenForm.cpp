#include "app/WartenForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TWartenForm *WartenForm = nullptr;

TWartenForm::TWartenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WartenForm"));
    setWindowTitle(QStringLiteral("Bitte warten"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
