#include "testwindows/PopUpGIForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TPopUpGIForm *PopUpGIForm = nullptr;

TPopUpGIForm::TPopUpGIForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PopUpGIForm"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
