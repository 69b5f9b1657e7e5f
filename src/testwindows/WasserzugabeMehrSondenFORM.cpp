#include "testwindows/WasserzugabeMehrSondenFORM.h"

#include "platform/dialogs/NamedWidgets.h"
#include "testwindows/WasserzugabeFORM.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWasserzugabeMehrSondenFORM *WasserzugabeMehrSondenFORM = nullptr;

TWasserzugabeMehrSondenFORM::TWasserzugabeMehrSondenFORM(QWidget *parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("WasserzugabeMehrSondenFORM"));
    setWindowTitle(QStringLiteral("Wasserzugabe"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = named<QLabel>(this, QStringLiteral("Label1"));
    heading->setText(QStringLiteral("Wieviel Liter Wasser wurden hinzugegeben?"));
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit **fields[] = {&EditWasserzugabe, &EditWasserzugabe2, &EditWasserzugabe3, &EditWasserzugabe4};
    for (int probe = 1; probe <= 4; ++probe) {
        QLineEdit *edit = named<QLineEdit>(this, probe == 1 ? QStringLiteral("EditWasserzugabe")
                                                            : QStringLiteral("EditWasserzugabe%1").arg(probe));
        acceptLitresOnly(edit);
        edit->setEnabled(false);
        form->addRow(QStringLiteral("Sonde %1").arg(probe), edit);
        *fields[probe - 1] = edit;
    }
    Button4 = named<QPushButton>(this, QStringLiteral("Button4"));
    Button4->setText(QStringLiteral("OK"));
    layout->addWidget(Button4);
    connect(Button4, &QPushButton::clicked, this, &TWasserzugabeMehrSondenFORM::Button4Click);
}

QLineEdit *TWasserzugabeMehrSondenFORM::field(int probe) const
{
    switch (probe) {
    case 1:
        return EditWasserzugabe;
    case 2:
        return EditWasserzugabe2;
    case 3:
        return EditWasserzugabe3;
    case 4:
        return EditWasserzugabe4;
    default:
        return nullptr;
    }
}

void TWasserzugabeMehrSondenFORM::Button4Click()
{
    for (int probe = 1; probe <= 4; ++probe) {
        if (field(probe)->text().isEmpty())
            field(probe)->setText(QStringLiteral("0"));
        field(probe)->setEnabled(false);
    }
    accept();
}
