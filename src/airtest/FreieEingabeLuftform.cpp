#include "airtest/FreieEingabeLuftform.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TFreieEingabeLuftform *FreieEingabeLuftform = nullptr;

TFreieEingabeLuftform::TFreieEingabeLuftform(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FreieEingabeLuftform"));
    setWindowTitle(QStringLiteral("Freie Eingabe"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
