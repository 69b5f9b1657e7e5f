#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TWasserzugabeMehrSondenFORM *WasserzugabeMehrSondenFORM = nullptr;

TWasserzugabeMehrSondenFORM::TWasserzugabeMehrSondenFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("WasserzugabeMehrSondenFORM"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    auto *layout = new QVBoxLayout(this);
    EditWasserzugabe = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe"));
    auto *form = new QFormLayout;
    layout->addLayout(form);
    form->addRow(QStringLiteral("Sonde 1 (l):"), EditWasserzugabe);
    EditWasserzugabe2 = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe2"));
    form->addRow(QStringLiteral("Sonde 2 (l):"), EditWasserzugabe2);
    EditWasserzugabe3 = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe3"));
    form->addRow(QStringLiteral("Sonde 3 (l):"), EditWasserzugabe3);
    EditWasserzugabe4 = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe4"));
    form->addRow(QStringLiteral("Sonde 4 (l):"), EditWasserzugabe4);
    layout->addStretch();
}
