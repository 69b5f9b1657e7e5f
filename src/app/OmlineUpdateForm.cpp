#include "app/OmlineUpdateForm.h"

#include "app/HauptSeite.h"
#include "app/InstallerDownload.h"
#include "app/UpdateTransfer.h"
#include "common/AppSettings.h"
#include "data/SettingsFile.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/dialogs/NamedWidgets.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TOmlineUpdateForm *OmlineUpdateForm = nullptr;

namespace {
const QString Fertig = QStringLiteral("Fertig");
}

TOmlineUpdateForm::TOmlineUpdateForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OmlineUpdateForm"));
    setWindowTitle(QStringLiteral("Online - Update"));
    resize(560, 460);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QLabel(QStringLiteral("Online - Update"), this);
    QFont headerFont = header->font();
    headerFont.setPointSize(headerFont.pointSize() + 6);
    headerFont.setBold(true);
    header->setFont(headerFont);
    layout->addWidget(header);

    Label1 = named<QLabel>(this, QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Es steht eine neuere Version von PeloDP zum Download bereit:"));
    layout->addWidget(Label1);

    auto *versions = new QFormLayout;
    sEdit1 =
        addRow(versions, QStringLiteral("Installierte Version: "), named<QLineEdit>(this, QStringLiteral("sEdit1")));
    sEdit2 = addRow(versions, QStringLiteral("Update Version: "), named<QLineEdit>(this, QStringLiteral("sEdit2")));
    sEdit1->setReadOnly(true);
    sEdit2->setReadOnly(true);
    layout->addLayout(versions);

    layout->addWidget(new QLabel(QStringLiteral("Update Infos:"), this));
    Memo1 = named<QPlainTextEdit>(this, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);

    Progressbar2 = named<QProgressBar>(this, QStringLiteral("Progressbar2"));
    layout->addWidget(Progressbar2);

    sCheckBox1 = named<QCheckBox>(this, QStringLiteral("sCheckBox1"));
    sCheckBox1->setText(QStringLiteral("Bei jedem Start von PeloDP auf Updates prüfen."));
    layout->addWidget(sCheckBox1);

    auto *buttons = new QHBoxLayout;
    sButton1 = named<QPushButton>(this, QStringLiteral("sButton1"));
    sButton1->setText(QStringLiteral("Download und Update ausführen"));
    sButton2 = named<QPushButton>(this, QStringLiteral("sButton2"));
    sButton2->setText(QStringLiteral("Abbrechen"));
    buttons->addWidget(sButton1);
    buttons->addStretch();
    buttons->addWidget(sButton2);
    layout->addLayout(buttons);

    MakerFolder = InstallerDownload::makerFolder();
    m_download = new InstallerDownload(this);
    connect(m_download, &InstallerDownload::progress, this, [this](qint64 received, qint64 total) {
        if (!m_workBegun) {
            m_workBegun = true;
            IdHTTP1WorkBegin(total);
        }
        IdHTTP1Work(received);
    });
    connect(m_download, &InstallerDownload::finished, this, &TOmlineUpdateForm::downloadFinished);
    connect(sButton1, &QPushButton::clicked, this, &TOmlineUpdateForm::sButton1Click);
    connect(sButton2, &QPushButton::clicked, this, &TOmlineUpdateForm::sButton2Click);
    // clicked, not toggled: only the user's own change is written to the settings file.
    connect(sCheckBox1, &QCheckBox::clicked, this, &TOmlineUpdateForm::sCheckBox1Click);
}

void TOmlineUpdateForm::setOffer(const UpdateOffer &offer)
{
    m_offer = offer;
    sEdit1->setText(offer.installed.displayText());
    sEdit2->setText(offer.offered.displayText());
    Memo1->setPlainText(offer.info);
}

void TOmlineUpdateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TOmlineUpdateForm::FormShow()
{
    if (m_download->isRunning())
        return;
    Progressbar2->setRange(0, 100);
    Progressbar2->setValue(100);
    if (QFile::exists(InstallerDownload::installerPath(MakerFolder, m_offer.offered))) {
        sButton1->setEnabled(false);
        sButton2->setText(Fertig);
        sButton2->setEnabled(true);
        Progressbar2->setTextVisible(true);
    } else {
        sButton1->setEnabled(true);
        sButton2->setText(QStringLiteral("Abbrechen"));
        sButton2->setEnabled(true);
        Progressbar2->setTextVisible(false);
        Label1->setText(QStringLiteral("Es steht eine neuere Version von PeloDP zum Download bereit:"));
    }
    sCheckBox1->setChecked(AppSettings.UpdateCheckOnStart);
}

void TOmlineUpdateForm::sButton1Click()
{
    sButton1->setEnabled(false);
    sButton2->setEnabled(false);
    m_workBegun = false;
    m_download->start(UpdateServer::configuredRoot(), MakerFolder, m_offer.installed, m_offer.offered);
}

void TOmlineUpdateForm::IdHTTP1WorkBegin(qint64 total)
{
    Progressbar2->setTextVisible(true);
    // No announced size: the bar shows that something is going on.
    Progressbar2->setRange(0, total > 0 ? static_cast<int>(qMin<qint64>(total, INT_MAX)) : 0);
    Progressbar2->setValue(0);
}

void TOmlineUpdateForm::IdHTTP1Work(qint64 received)
{
    if (Progressbar2->maximum() > 0)
        Progressbar2->setValue(static_cast<int>(qMin<qint64>(received, Progressbar2->maximum())));
}

void TOmlineUpdateForm::downloadFinished()
{
    if (!m_download->succeeded()) {
        Progressbar2->setRange(0, 100);
        Progressbar2->setValue(0);
        sButton1->setEnabled(true);
        sButton2->setEnabled(true);
        MessageDlg(m_download->errorText(), MsgDlgType::Error, mbOK);
        return;
    }
    Progressbar2->setRange(0, 100);
    Progressbar2->setValue(100);
    sButton2->setEnabled(true);
    sButton2->setText(Fertig);
    if (MessageDlg(QStringLiteral("Möchten Sie das Update ausführen? PeloDP wird geschlossen und das Update "
                                  "gestartet.(Taskleiste beachten!)"),
                   MsgDlgType::Confirmation, mbYesNo) != mrYes)
        return;
    if (!ShellStartProgramIn(m_download->installer(), {}, MakerFolder)) {
        MessageDlg(QStringLiteral("Das Update konnte nicht gestartet werden."), MsgDlgType::Error, mbOK);
        return;
    }
    accept();
    // Closing the main window ends the program once this window's own loop has returned.
    if (HauptForm)
        QMetaObject::invokeMethod(HauptForm, &QWidget::close, Qt::QueuedConnection);
}

void TOmlineUpdateForm::sButton2Click()
{
    accept();
}

void TOmlineUpdateForm::reject()
{
    // Like the disabled buttons: the window stays while the installer comes in.
    if (!m_download->isRunning())
        QDialog::reject();
}

void TOmlineUpdateForm::sCheckBox1Click()
{
    const bool on = sCheckBox1->isChecked();
    if (!SettingsFile::writeUpdateCheckOnStart(on))
        MessageDlg(
            QStringLiteral("Die Einstellung konnte nicht in \"%1\" gespeichert werden.").arg(SettingsFile::path()),
            MsgDlgType::Error, mbOK);
    AppSettings.UpdateCheckOnStart = on;
}
