#include "testwindows/WasserzugabeFORM.h"

#include "platform/dialogs/NamedWidgets.h"
#include "testwindows/MeasureFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWasserzugabeFORM *WasserzugabeFORM = nullptr;

void acceptLitresOnly(QLineEdit *field)
{
    acceptDecimalMeasure(field);
    field->setAlignment(Qt::AlignCenter);
}

TWasserzugabeFORM::TWasserzugabeFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("WasserzugabeFORM"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Wieviel Liter Wasser wurden hinzugegeben?"), this));
    EditWasserzugabe = named<QLineEdit>(this, QStringLiteral("EditWasserzugabe"));
    acceptLitresOnly(EditWasserzugabe);
    layout->addWidget(EditWasserzugabe);
    Button4 = named<QPushButton>(this, QStringLiteral("Button4"));
    Button4->setText(QStringLiteral("OK"));
    layout->addWidget(Button4);
    connect(Button4, &QPushButton::clicked, this, &TWasserzugabeFORM::Button4Click);
}

void TWasserzugabeFORM::Button4Click()
{
    if (EditWasserzugabe->text().isEmpty())
        EditWasserzugabe->setText(QStringLiteral("0"));
    accept();
}
