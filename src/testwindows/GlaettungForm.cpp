#include "testwindows/GlaettungForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TGlaettungForm *GlaettungForm = nullptr;

TGlaettungForm::TGlaettungForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GlaettungForm"));
    setWindowTitle(QStringLiteral("Messwertglättung"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
