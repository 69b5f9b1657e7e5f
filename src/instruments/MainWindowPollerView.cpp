#include "instruments/MainWindowPollerView.h"

#include "instruments/COMWaehlenFORM.h"
#include "instruments/DeviceStatusModel.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MainWindowPollerView::MainWindowPollerView(DeviceStatusModel &model)
    : m_model(model)
{
}

void MainWindowPollerView::setStatus(StatusLabel which, const QString &text, StatusColour colour)
{
    m_model.setStatus(which, text, colour);
}

QString MainWindowPollerView::statusText(StatusLabel which) const
{
    return m_model.statusText(which);
}

bool MainWindowPollerView::statusIsRed(StatusLabel which) const
{
    return m_model.statusIsRed(which);
}

void MainWindowPollerView::setHeading(const QString &text)
{
    m_model.setHeading(text);
}

void MainWindowPollerView::setMainDisplay(const QString &text)
{
    m_model.setMainDisplay(text);
}

QString MainWindowPollerView::mainDisplay() const
{
    return m_model.mainDisplay();
}

void MainWindowPollerView::setFloatingDisplay(const QString &text)
{
    if (DruckanzeigeForm)
        DruckanzeigeForm->LabelMbarAnzeige->setText(text);
}

bool MainWindowPollerView::probeBoxChecked(int probe) const
{
    return m_model.probeBoxChecked(probe);
}

void MainWindowPollerView::setProbeBoxVisible(int probe, bool visible)
{
    m_model.setProbeBoxVisible(probe, visible);
}

void MainWindowPollerView::setDeviceSerialNumber(int group, const QString &serialNumber)
{
    if (!Sonden_Form)
        return;
    QLineEdit *const edits[] = {Sonden_Form->EditSN1, Sonden_Form->EditSN2, Sonden_Form->EditSN3, Sonden_Form->EditSN4,
                                Sonden_Form->LabeledEdit30};
    if (group >= 1 && group <= 5)
        edits[group - 1]->setText(serialNumber);
}

void MainWindowPollerView::setCatalogueEntry(int group, const std::optional<CatalogueEntry> &entry)
{
    if (!Sonden_Form || group < 1 || group > 5)
        return;
    TSonden_Form *f = Sonden_Form;
    const std::array<std::array<QLineEdit *, 4>, 5> edits = {{
        {f->EditHesrteller1, f->EditTyp1, f->EditGueltig1, f->EditKalibriert1},
        {f->EditHersteller2, f->EditTyp2, f->EditGueltig2, f->EditKalibriert2},
        {f->EditHersteller3, f->EditTYp3, f->EditGueltig3, f->EditKalibriert3},
        {f->EditHersteller4, f->EditTYp4, f->EditGueltig4, f->EditKAlibriert4},
        {f->EditHerstellerLuft, f->EditTypLuft, f->EditKaliBisLuft, f->EditKaliAmLuft},
    }};
    const auto &row = edits[static_cast<size_t>(group - 1)];
    // A device the catalogue does not list shows empty fields, never the data of an earlier one.
    row[0]->setText(entry ? entry->maker : QString());
    row[1]->setText(entry ? entry->type : QString());
    row[2]->setText(entry ? entry->validUntil : QString());
    row[3]->setText(entry ? entry->calibratedOn : QString());
}

int MainWindowPollerView::fixedConverterPort() const
{
    return COMWaehlenFORM ? COMWaehlenFORM->ComboZNR->currentIndex() : 0;
}

void MainWindowPollerView::setBoxTransferEnabled(bool enabled)
{
    if (PeloBOXForm)
        PeloBOXForm->Button2->setEnabled(enabled);
}

void MainWindowPollerView::setPollingInterval(int milliseconds)
{
    m_model.setPollingInterval(milliseconds);
}

void MainWindowPollerView::stopPolling()
{
    m_model.switchPolling(false);
}

void MainWindowPollerView::reportError(const QString &text)
{
    MessageNotice(text, MsgDlgType::Error);
}
