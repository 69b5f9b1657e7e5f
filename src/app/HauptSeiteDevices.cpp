// The main window's part of the device link: the probe selection boxes and the polling tick.
#include "app/HauptSeite.h"

#include "instruments/DeviceLinkServices.h"
#include "instruments/DeviceStatusModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

// Builds one row with the four probe boxes and the two dosing buttons and appends it to the layout
// of `display`. All six start hidden; signals of the device status show them later, so this code
// needs no knowledge of which device is connected.
void THauptForm::CreateProbeBoxes(QWidget *display)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    // Holds the addresses of the four named members, so the loop can fill them. This array counts
    // from 0 and CheckSonde from 1: box 3 goes to boxes[2] and CheckSonde[3].
    QCheckBox **const boxes[] = {&CheckSonde1, &CheckSonde2, &CheckSonde3, &CheckSonde4};
    for (int n = 1; n <= 4; ++n) {
        auto *box = new QCheckBox(QStringLiteral("Sonde %1").arg(n), display);
        box->setObjectName(QStringLiteral("CheckSonde%1").arg(n));
        box->setChecked(n == 1);
        box->setVisible(false);
        *boxes[n - 1] = box;
        CheckSonde[n] = box;
        row->addWidget(box);
        // Qt emits clicked for a user's click but not for setChecked, so SondenAuswählen can set
        // the boxes without calling itself again.
        connect(box, &QCheckBox::clicked, this, [this, box] { SondenAuswählen(box); });
        // The polling reads the choice from the device status, and shows the boxes of the probes found.
        deviceStatus().setProbeBoxChecked(n, box->isChecked());
        // toggled, unlike clicked, also fires when setChecked changes a box, so the status learns
        // of the boxes that SondenAuswählen unchecks.
        connect(box, &QCheckBox::toggled, this, [n](bool on) { deviceStatus().setProbeBoxChecked(n, on); });
    }
    connect(&deviceStatus(), &DeviceStatusModel::probeBoxVisibilityChanged, this, [this](int probe, bool visible) {
        if (probe >= 1 && probe <= 4)
            CheckSonde[probe]->setVisible(visible);
    });
    ButtonQVLTFuellen = new QPushButton(QStringLiteral("ENTLÜFTEN / FÜLLEN"), display);
    ButtonQVLTFuellen->setObjectName(QStringLiteral("ButtonQVLTFuellen"));
    ButtonQVLTReset = new QPushButton(QStringLiteral("BEFÜLLUNG RESET"), display);
    ButtonQVLTReset->setObjectName(QStringLiteral("ButtonQVLTReset"));
    ButtonQVLTReset->setToolTip(QStringLiteral("BEFÜLLUNG RESET"));
    for (QPushButton *button : {ButtonQVLTFuellen, ButtonQVLTReset}) {
        button->setVisible(false);
        row->addWidget(button);
        connect(&deviceStatus(), &DeviceStatusModel::dosingButtonsVisibilityChanged, button, &QWidget::setVisible);
    }
    row->addStretch();
    // The cast is not checked at run time: `display` must already have a QBoxLayout when this
    // method is called.
    static_cast<QBoxLayout *>(display->layout())->addLayout(row);
}

void THauptForm::SondenAuswählen(QCheckBox *sender)
{
    // A click on the box already checked has just unchecked it; the loop checks it again, so a
    // click cannot leave all four empty.
    for (QCheckBox *box : CheckSonde)
        box->setChecked(box == sender);
}

void THauptForm::TimerSonde1Timer()
{
    if (DeviceLinkServices && DeviceLinkServices->Poller)
        DeviceLinkServices->Poller->tick();
}

void THauptForm::Action2Execute()
{
    if (DeviceLinkServices)
        DeviceLinkServices->dropBluetoothConnection();
}
