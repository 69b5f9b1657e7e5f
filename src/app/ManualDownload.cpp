#include "app/ManualDownload.h"

#include "app/UpdateTransfer.h"
#include "common/AppSettings.h"

#include <QDir>
#include <QFile>

ManualDownload::ManualDownload(QObject *parent)
    : QObject(parent)
{
}

ManualDownload::~ManualDownload() = default;

QString ManualDownload::manualPath()
{
    return QDir(AppSettings.DataFolder).filePath(QStringLiteral("PeloDP20.pdf"));
}

void ManualDownload::start(const QString &serverRoot)
{
    if (m_running)
        return;
    m_running = true;
    m_succeeded = false;
    m_error.clear();
    m_transfer = UpdateTransfer::download(
        &m_manager, UpdateServer::fileUrl(serverRoot, QStringLiteral("/PeloDP20.pdf")),
        UpdateTransfer::Redirects::SameHost, UpdateSizeLimit::Manual, AppSettings.DataFolder, this);
    connect(m_transfer, &UpdateTransfer::progress, this, &ManualDownload::progress);
    connect(m_transfer, &UpdateTransfer::finished, this, &ManualDownload::transferDone);
}

void ManualDownload::transferDone()
{
    QString error = m_transfer->errorText();
    if (m_transfer->succeeded()) {
        QFile file(m_transfer->temporaryPath());
        // A server or a proxy can answer with an HTML page; that is no manual.
        if (!file.open(QIODevice::ReadOnly) || file.read(5) != QByteArrayLiteral("%PDF-"))
            error = QStringLiteral("Die heruntergeladene Datei ist kein PDF-Dokument.");
        else
            m_transfer->commitTo(manualPath(), &error);
    }
    m_succeeded = error.isEmpty();
    m_error = error;
    m_transfer->discard();
    m_transfer->deleteLater();
    m_running = false;
    emit finished();
}
