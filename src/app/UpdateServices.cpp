#include "app/UpdateServices.h"

#include "airtest/PeloHDHauptForm.h"
#include "app/HauptSeite.h"
#include "app/ManualDownload.h"
#include "app/OmlineUpdateForm.h"
#include "app/UpdateCheck.h"
#include "app/UpdateTransfer.h"
#include "common/AppSettings.h"
#include "common/DebugLog.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/dialogs/ModalOpener.h"
#include "platform/dialogs/ProgressDialog.h"

#include <QFile>
#include <QLabel>

namespace {

const QString DownloadLabel = QStringLiteral("Lade herunter..........");

void openManual()
{
    const QString path = ManualDownload::manualPath();
    if (!QFile::exists(path) || !ShellOpenDocument(path))
        MessageDlg(QStringLiteral("Das Handbuch \"%1\" kann nicht geöffnet werden.").arg(path), MsgDlgType::Error,
                   mbOK);
}

void manualDownloadFinished(ManualDownload *download)
{
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    progress->setPosition(0);
    progress->setMaximum(100);
    progress->hide();
    HauptForm->LabelHandbuch->setEnabled(true);
    download->deleteLater();
    if (download->succeeded()) {
        DebugLog::replaceLine(DownloadLabel, DownloadLabel + QStringLiteral("Erfolg"));
    } else {
        DebugLog::replaceLine(DownloadLabel, DownloadLabel + QStringLiteral("Verbindung fehlgeschlagen"));
        MessageDlg(QStringLiteral("Das Handbuch konnte nicht aktualisiert werden.\r\n") + download->errorText(),
                   MsgDlgType::Error, mbOK);
    }
    openManual();
}

} // namespace

void connectUpdateServices(THauptForm *form)
{
    form->StartupServices.checkForUpdates = [] { CheckForUpdates(); };
    QObject::connect(form->LabelHandbuch, &QLabel::linkActivated, form, [] { Label7Click(); });
}

void CheckForUpdates()
{
    if (!AppSettings.UpdateCheckOnStart)
        return;
    auto *check = new UpdateCheck(HauptForm);
    check->showOffer = [](const UpdateOffer &offer) {
        OmlineUpdateForm->setOffer(offer);
        ShowModal(OmlineUpdateForm);
    };
    QObject::connect(check, &UpdateCheck::finished, check, &QObject::deleteLater);
    check->start(UpdateServer::configuredRoot(), UpdateVersion::installed());
}

void Label7Click()
{
    const int answer =
        MessageDlg(QStringLiteral("Soll online nach einer aktuelleren Version des Handbuchs gesucht werden?"),
                   MsgDlgType::Confirmation, mbYesNoCancel);
    if (answer == mrNo) {
        openManual();
        return;
    }
    if (answer != mrYes)
        return;

    DebugLog::add(DownloadLabel);
    // One download at a time: the link comes back when this one has ended.
    HauptForm->LabelHandbuch->setEnabled(false);
    TJvProgressDialog *progress = PeloHDHauptForm->JvProgressDialog1;
    progress->setCaption(QStringLiteral("Online-Handbuch-Update"));
    progress->setText(QString());
    progress->setPosition(0);
    progress->show();
    auto *download = new ManualDownload(HauptForm);
    QObject::connect(download, &ManualDownload::progress, progress, [progress](qint64 received, qint64 total) {
        if (total > 0)
            progress->setMaximum(static_cast<int>(qMin<qint64>(total, INT_MAX)));
        progress->setPosition(static_cast<int>(qMin<qint64>(received, progress->maximum())));
    });
    QObject::connect(download, &ManualDownload::finished, HauptForm, [download] { manualDownloadFinished(download); });
    download->start(UpdateServer::configuredRoot());
}
