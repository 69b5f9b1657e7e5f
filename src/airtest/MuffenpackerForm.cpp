#include "airtest/MuffenpackerForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TMuffenpackerForm *MuffenpackerForm = nullptr;

TMuffenpackerForm::TMuffenpackerForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MuffenpackerForm"));
    setWindowTitle(QStringLiteral("Muffenpacker verwalten"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
