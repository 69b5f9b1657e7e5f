#include "testwindows/WasserzugabeFORM.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TWasserzugabeFORM *WasserzugabeFORM = nullptr;

TWasserzugabeFORM::TWasserzugabeFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("WasserzugabeFORM"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    auto *layout = new QVBoxLayout(this);
    EditWasserzugabe = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Wasserzugabe (l):"), EditWasserzugabe);
    layout->addStretch();
}
