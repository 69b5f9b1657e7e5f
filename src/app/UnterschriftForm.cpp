#include "app/UnterschriftForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TUnterschriftForm *UnterschriftForm = nullptr;

TUnterschriftForm::TUnterschriftForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UnterschriftForm"));
    setWindowTitle(QStringLiteral("Unterschrift"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
