#include "testwindows/WasserDruckVorfuellungFORM.h"

#include "platform/dialogs/NamedWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

TWasserDruckVorfuellungFORM *WasserDruckVorfuellungFORM = nullptr;

TWasserDruckVorfuellungFORM::TWasserDruckVorfuellungFORM(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WasserDruckVorfuellungFORM"));
    setWindowTitle(QStringLiteral("Wasserdruck Vorfuellung"));
    auto *layout = new QVBoxLayout(this);
    LabelSollDruck = named<QLabel>(this, QStringLiteral("LabelSollDruck"));
    layout->addWidget(LabelSollDruck);
    layout->addStretch();
}
