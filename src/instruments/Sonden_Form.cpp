#include "instruments/Sonden_Form.h"

#include "platform/dialogs/NamedWidgets.h"
#include "platform/dialogs/ScreenFit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

TSonden_Form *Sonden_Form = nullptr;

TSonden_Form::TSonden_Form(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Sonden_Form"));
    setWindowTitle(QStringLiteral("Informationen über angeschlossenen Messgeräte"));
    auto *layout = new QVBoxLayout(this);
    // Five groups are taller than a small screen: they scroll, the button stays in sight.
    auto *scroll = named<QScrollArea>(this, QStringLiteral("ScrollBox1"));
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *groups = new QVBoxLayout(page);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    auto *group1 = new QGroupBox(QStringLiteral("Messgerät 1 - Wasser"), page);
    groups->addWidget(group1);
    auto *form1 = new QFormLayout(group1);
    EditHesrteller1 = named<QLineEdit>(group1, QStringLiteral("EditHesrteller1"));
    form1->addRow(QStringLiteral("Hersteller:"), EditHesrteller1);
    EditTyp1 = named<QLineEdit>(group1, QStringLiteral("EditTyp1"));
    form1->addRow(QStringLiteral("Typ:"), EditTyp1);
    EditGueltig1 = named<QLineEdit>(group1, QStringLiteral("EditGueltig1"));
    form1->addRow(QStringLiteral("gültig bis:"), EditGueltig1);
    EditKalibriert1 = named<QLineEdit>(group1, QStringLiteral("EditKalibriert1"));
    form1->addRow(QStringLiteral("Kalibriert am:"), EditKalibriert1);
    EditSN1 = named<QLineEdit>(group1, QStringLiteral("EditSN1"));
    EditSN1->setReadOnly(true);
    form1->addRow(QStringLiteral("Seriennumer:"), EditSN1);

    auto *group2 = new QGroupBox(QStringLiteral("Messgerät 2 - Wasser"), page);
    groups->addWidget(group2);
    auto *form2 = new QFormLayout(group2);
    EditHersteller2 = named<QLineEdit>(group2, QStringLiteral("EditHersteller2"));
    form2->addRow(QStringLiteral("Hersteller:"), EditHersteller2);
    EditTyp2 = named<QLineEdit>(group2, QStringLiteral("EditTyp2"));
    form2->addRow(QStringLiteral("Typ:"), EditTyp2);
    EditGueltig2 = named<QLineEdit>(group2, QStringLiteral("EditGueltig2"));
    form2->addRow(QStringLiteral("gültig bis:"), EditGueltig2);
    EditKalibriert2 = named<QLineEdit>(group2, QStringLiteral("EditKalibriert2"));
    form2->addRow(QStringLiteral("Kalibriert am:"), EditKalibriert2);
    EditSN2 = named<QLineEdit>(group2, QStringLiteral("EditSN2"));
    EditSN2->setReadOnly(true);
    form2->addRow(QStringLiteral("Seriennumer:"), EditSN2);

    auto *group3 = new QGroupBox(QStringLiteral("Messgerät 3 - Wasser"), page);
    groups->addWidget(group3);
    auto *form3 = new QFormLayout(group3);
    EditHersteller3 = named<QLineEdit>(group3, QStringLiteral("EditHersteller3"));
    form3->addRow(QStringLiteral("Hersteller:"), EditHersteller3);
    EditTYp3 = named<QLineEdit>(group3, QStringLiteral("EditTYp3"));
    form3->addRow(QStringLiteral("Typ:"), EditTYp3);
    EditGueltig3 = named<QLineEdit>(group3, QStringLiteral("EditGueltig3"));
    form3->addRow(QStringLiteral("gültig bis:"), EditGueltig3);
    EditKalibriert3 = named<QLineEdit>(group3, QStringLiteral("EditKalibriert3"));
    form3->addRow(QStringLiteral("Kalibriert am:"), EditKalibriert3);
    EditSN3 = named<QLineEdit>(group3, QStringLiteral("EditSN3"));
    EditSN3->setReadOnly(true);
    form3->addRow(QStringLiteral("Seriennumer:"), EditSN3);

    auto *group4 = new QGroupBox(QStringLiteral("Messgerät 4 - Wasser"), page);
    groups->addWidget(group4);
    auto *form4 = new QFormLayout(group4);
    EditHersteller4 = named<QLineEdit>(group4, QStringLiteral("EditHersteller4"));
    form4->addRow(QStringLiteral("Hersteller:"), EditHersteller4);
    EditTYp4 = named<QLineEdit>(group4, QStringLiteral("EditTYp4"));
    form4->addRow(QStringLiteral("Typ:"), EditTYp4);
    EditGueltig4 = named<QLineEdit>(group4, QStringLiteral("EditGueltig4"));
    form4->addRow(QStringLiteral("gültig bis:"), EditGueltig4);
    EditKAlibriert4 = named<QLineEdit>(group4, QStringLiteral("EditKAlibriert4"));
    form4->addRow(QStringLiteral("Kalibriert am:"), EditKAlibriert4);
    EditSN4 = named<QLineEdit>(group4, QStringLiteral("EditSN4"));
    EditSN4->setReadOnly(true);
    form4->addRow(QStringLiteral("Seriennumer:"), EditSN4);

    auto *group5 = new QGroupBox(QStringLiteral("Messgerät 5 - Luft"), page);
    groups->addWidget(group5);
    auto *form5 = new QFormLayout(group5);
    EditHerstellerLuft = named<QLineEdit>(group5, QStringLiteral("EditHerstellerLuft"));
    form5->addRow(QStringLiteral("Hersteller:"), EditHerstellerLuft);
    EditTypLuft = named<QLineEdit>(group5, QStringLiteral("EditTypLuft"));
    form5->addRow(QStringLiteral("Typ:"), EditTypLuft);
    EditKaliBisLuft = named<QLineEdit>(group5, QStringLiteral("EditKaliBisLuft"));
    form5->addRow(QStringLiteral("gültig bis:"), EditKaliBisLuft);
    EditKaliAmLuft = named<QLineEdit>(group5, QStringLiteral("EditKaliAmLuft"));
    form5->addRow(QStringLiteral("Kalibriert am:"), EditKaliAmLuft);
    LabeledEdit30 = named<QLineEdit>(group5, QStringLiteral("LabeledEdit30"));
    LabeledEdit30->setReadOnly(true);
    form5->addRow(QStringLiteral("Seriennumer:"), LabeledEdit30);
    ButtonOK = named<QPushButton>(this, QStringLiteral("ButtonOK"));
    ButtonOK->setText(QStringLiteral("OK !"));
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    groups->addStretch();
    keepPageWidth(scroll);
    layout->addWidget(ButtonOK);
    resize(std::max(minimumSizeHint().width(), captionWidth(this)),
           page->sizeHint().height() + ButtonOK->sizeHint().height() + 40);
}

void TSonden_Form::showEvent(QShowEvent *event)
{
    fitIntoScreen(this);
    QDialog::showEvent(event);
}
