#include "archive/ProtokolleAnsehenForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QVBoxLayout>

TProtokolleAnsehenForm *ProtokolleAnsehenForm = nullptr;

TProtokolleAnsehenForm::TProtokolleAnsehenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProtokolleAnsehenForm"));
    setWindowTitle(QStringLiteral("Protokolle anzeigen / bearbeiten"));
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
}
