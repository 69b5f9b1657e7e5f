#include "instruments/PeloBOXForm.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QPushButton>
#include <QVBoxLayout>

TPeloBOXForm *PeloBOXForm = nullptr;

TPeloBOXForm::TPeloBOXForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PeloBOXForm"));
    setWindowTitle(QStringLiteral("PeloBOX Einstellungen"));
    auto *layout = new QVBoxLayout(this);
    Button2 = named<QPushButton>(this, QStringLiteral("Button2"));
    Button2->setText(QStringLiteral("Daten an PeloBOX übermitteln"));
    Button2->setEnabled(false);
    layout->addWidget(Button2);
    layout->addStretch();
}
