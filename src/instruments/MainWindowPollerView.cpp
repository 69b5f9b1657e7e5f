#include "instruments/MainWindowPollerView.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/HauptSeite.h"
#include "instruments/COMWaehlenFORM.h"
#include "instruments/DruckanzeigeForm.h"
#include "instruments/PeloBOXForm.h"
#include "instruments/Sonden_Form.h"
#include "platform/Messages.h"
#include "testwindows/GeneralinspektionForm.h"
#include "testwindows/KleinklaeranlagenForm.h"
#include "testwindows/WasserPrufungHauptForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QColor Red(0xFF, 0, 0);

std::optional<QColor> colourOf(StatusColour colour)
{
    switch (colour) {
    case StatusColour::Green:
        return QColor(0, 0x80, 0);
    case StatusColour::Red:
        return Red;
    case StatusColour::BrightGreen:
        return QColor(0, 0xFF, 0);
    case StatusColour::Kept:
        break;
    }
    return std::nullopt;
}

} // namespace

MainWindowPollerView::MainWindowPollerView(THauptForm *form)
    : m_form(form)
{
}

QLabel *MainWindowPollerView::label(StatusLabel which) const
{
    switch (which) {
    case StatusLabel::Wasser:
        return m_form->LabelStatusWasser;
    case StatusLabel::LuftSonde:
        return m_form->LabelStatusLuftSonde;
    case StatusLabel::PeloBoxFunk:
        return m_form->LabelStatusPeloBox_Funk;
    case StatusLabel::WasserWindow:
        return WasserPrufungHauptForm ? WasserPrufungHauptForm->Label4 : nullptr;
    case StatusLabel::KKAWindow:
        return KleinklaeranlagenForm ? KleinklaeranlagenForm->Label4 : nullptr;
    case StatusLabel::GIWindow:
        return GeneralinspektionForm ? GeneralinspektionForm->Label4 : nullptr;
    case StatusLabel::LuftWindow:
        return PeloHDHauptForm ? PeloHDHauptForm->Label4 : nullptr;
    }
    return nullptr;
}

void MainWindowPollerView::setStatus(StatusLabel which, const QString &text, StatusColour colour)
{
    QLabel *target = label(which);
    if (!target)
        return;
    target->setText(text);
    if (const std::optional<QColor> c = colourOf(colour)) {
        QPalette palette = target->palette();
        palette.setColor(QPalette::WindowText, *c);
        target->setPalette(palette);
    }
}

QString MainWindowPollerView::statusText(StatusLabel which) const
{
    const QLabel *target = label(which);
    return target ? target->text() : QString();
}

bool MainWindowPollerView::statusIsRed(StatusLabel which) const
{
    const QLabel *target = label(which);
    return target && target->palette().color(QPalette::WindowText) == Red;
}

void MainWindowPollerView::setHeading(const QString &text)
{
    m_form->Label8->setText(text);
}

void MainWindowPollerView::setMainDisplay(const QString &text)
{
    m_form->LabelMbarAnzeige->setText(text);
}

QString MainWindowPollerView::mainDisplay() const
{
    return m_form->LabelMbarAnzeige->text();
}

void MainWindowPollerView::setFloatingDisplay(const QString &text)
{
    if (DruckanzeigeForm)
        DruckanzeigeForm->LabelMbarAnzeige->setText(text);
}

bool MainWindowPollerView::probeBoxChecked(int probe) const
{
    return m_form->CheckSonde[probe]->isChecked();
}

void MainWindowPollerView::setProbeBoxVisible(int probe, bool visible)
{
    m_form->CheckSonde[probe]->setVisible(visible);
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
    m_form->TimerSonde1->setInterval(milliseconds);
}

void MainWindowPollerView::stopPolling()
{
    m_form->TimerSonde1->stop();
}

void MainWindowPollerView::reportError(const QString &text)
{
    MessageDlg(text, MsgDlgType::Error, mbOK);
}
