#include "testwindows/KKAWasserzulaufForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TKKAWasserzulaufForm *KKAWasserzulaufForm = nullptr;

TKKAWasserzulaufForm::TKKAWasserzulaufForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KKAWasserzulaufForm"));
    setWindowTitle(QStringLiteral("Wasserzulauf"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
