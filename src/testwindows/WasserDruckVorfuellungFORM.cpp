#include "testwindows/WasserDruckVorfuellungFORM.h"

#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DosingLink.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

TWasserDruckVorfuellungFORM *WasserDruckVorfuellungFORM = nullptr;

namespace {

DosingLink *dosingDevice()
{
    return DeviceLinkServices ? DeviceLinkServices->ComPort1 : nullptr;
}

QLabel *valueLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = named<QLabel>(parent, name);
    label->setText(text);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(200, 60);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(16);
    label->setFont(font);
    return label;
}

} // namespace

TWasserDruckVorfuellungFORM::TWasserDruckVorfuellungFORM(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("WasserDruckVorfuellungFORM"));
    setWindowTitle(QStringLiteral("Wasserdruck Vorfuellung"));
    auto *layout = new QGridLayout(this);
    auto *heading = new QLabel(QStringLiteral("Wasserdruck Vorfüllung"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(14);
    heading->setFont(headingFont);
    layout->addWidget(heading, 0, 0, 1, 2);
    auto *instruction = new QLabel(
        QStringLiteral("Befüllen und Entlüften Sie die Leitung vorschriftsmäßig.\r\nIst die entsprechende "
                       "Füllhöhe erreicht, das Material gesättigt? Dann können Sie mit der Messung beginnen."),
        this);
    instruction->setWordWrap(true);
    layout->addWidget(instruction, 1, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Soll-Druck\r\nEinstauhöhe"), this), 2, 0);
    LabelSollDruck = valueLabel(this, QStringLiteral("LabelSollDruck"), QStringLiteral("0 mbar\r\n0,0 Meter"));
    layout->addWidget(LabelSollDruck, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("AKT. PRÜFDRUCK:"), this), 3, 0);
    LabelISTDruck = valueLabel(this, QStringLiteral("LabelISTDruck"), QStringLiteral("0 mbar"));
    connect(&deviceStatus(), &DeviceStatusModel::prefillPressureChanged, LabelISTDruck, &QLabel::setText);
    layout->addWidget(LabelISTDruck, 3, 1);

    ButtonQVLTFuellen = named<QPushButton>(this, QStringLiteral("ButtonQVLTFuellen"));
    ButtonQVLTFuellen->setText(QStringLiteral("ENTLÜFTEN / FÜLLEN"));
    ButtonQVLTFuellen->setToolTip(QStringLiteral("ENTLÜFTEN / FÜLLEN"));
    ButtonQVLTFuellen->setMinimumHeight(50);
    layout->addWidget(ButtonQVLTFuellen, 4, 0, 1, 2);
    scGPCharGlyphButton4 = named<QPushButton>(this, QStringLiteral("scGPCharGlyphButton4"));
    scGPCharGlyphButton4->setText(QStringLiteral("Schließen"));
    scGPCharGlyphButton4->setToolTip(QStringLiteral("Werte übernehmen und Fenster schließen"));
    layout->addWidget(scGPCharGlyphButton4, 5, 0);
    Button1 = named<QPushButton>(this, QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("Wert übernehmen und Messung starten"));
    Button1->setMinimumHeight(44);
    layout->addWidget(Button1, 5, 1);

    connect(ButtonQVLTFuellen, &QPushButton::pressed, this, &TWasserDruckVorfuellungFORM::ButtonQVLTFuellenMouseDown);
    connect(ButtonQVLTFuellen, &QPushButton::released, this, &TWasserDruckVorfuellungFORM::ButtonQVLTFuellenMouseUp);
    connect(Button1, &QPushButton::clicked, this, &TWasserDruckVorfuellungFORM::Button1Click);
    connect(scGPCharGlyphButton4, &QPushButton::clicked, this, &TWasserDruckVorfuellungFORM::scGPCharGlyphButton4Click);
}

void TWasserDruckVorfuellungFORM::ButtonQVLTFuellenMouseDown()
{
    if (DosingLink *device = dosingDevice())
        device->ButtonQVLTFuellenMouseDown();
}

void TWasserDruckVorfuellungFORM::ButtonQVLTFuellenMouseUp()
{
    if (DosingLink *device = dosingDevice())
        device->ButtonQVLTFuellenMouseUp();
}

void TWasserDruckVorfuellungFORM::Button1Click()
{
    if (DosingLink *device = dosingDevice())
        device->send(QByteArrayLiteral("NL|"));
    // The device needs a moment to reset its volume counter before the run asks for values.
    QThread::msleep(20);
    if (start)
        start();
    accept();
}

void TWasserDruckVorfuellungFORM::scGPCharGlyphButton4Click()
{
    QDialog::reject();
    deviceStatus().switchPolling(true);
}

void TWasserDruckVorfuellungFORM::reject()
{
    scGPCharGlyphButton4Click();
}
