#include "app/UpdateTransfer.h"

#include "common/SystemErrors.h"
#include "data/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int transferTimeout = 20000;

// The update server's own redirects (http to https, a moved folder) need few steps.
constexpr int MaximumRedirects = 5;
constexpr qint64 ReadBufferBytes = 1024 * 1024;

QString tooLarge(qint64 maxBytes)
{
    return QStringLiteral("Die Datei auf dem Server ist größer als erwartet (mehr als %1 Bytes).").arg(maxBytes);
}

// A rename survives a power cut only once the folder that holds it is on disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

namespace UpdateServer {

QString configuredRoot()
{
    return SettingsFile::reader().readString(QStringLiteral("Update"), QStringLiteral("Server")).trimmed();
}

QUrl fileUrl(const QString &root, const QString &path)
{
    QString base = root.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty())
        return {};
    const QUrl url(base + path, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

} // namespace UpdateServer

int UpdateTransfer::timeoutMs()
{
    return transferTimeout;
}

void UpdateTransfer::setTimeoutMs(int milliseconds)
{
    transferTimeout = milliseconds;
}

UpdateTransfer::UpdateTransfer(QObject *parent)
    : QObject(parent)
{
}

UpdateTransfer::~UpdateTransfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

UpdateTransfer *UpdateTransfer::fetch(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects,
                                      qint64 maxBytes, QObject *parent)
{
    auto *transfer = new UpdateTransfer(parent);
    transfer->m_maxBytes = maxBytes;
    transfer->begin(manager, url, redirects);
    return transfer;
}

UpdateTransfer *UpdateTransfer::download(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects,
                                         qint64 maxBytes, const QString &folder, QObject *parent)
{
    auto *transfer = new UpdateTransfer(parent);
    transfer->m_maxBytes = maxBytes;
    const QString name = QFileInfo(url.path()).fileName();
    transfer->m_file = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath((name.isEmpty() ? QStringLiteral("download") : name) + QStringLiteral(".XXXXXX.part")));
    if (!transfer->m_file->open()) {
        transfer->fail(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2")
                           .arg(transfer->m_file->fileTemplate(), SystemErrors::fileErrorText(*transfer->m_file)));
        QMetaObject::invokeMethod(transfer, &UpdateTransfer::finish, Qt::QueuedConnection);
        return transfer;
    }
    transfer->begin(manager, url, redirects);
    return transfer;
}

void UpdateTransfer::begin(QNetworkAccessManager *manager, const QUrl &url, Redirects redirects)
{
    if (!url.isValid()) {
        fail(QStringLiteral("Es ist keine gültige Adresse des Update-Servers eingestellt."));
        QMetaObject::invokeMethod(this, &UpdateTransfer::finish, Qt::QueuedConnection);
        return;
    }
    m_requested = url;
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, redirects == Redirects::SameHost
                                                                       ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                                       : QNetworkRequest::ManualRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The bytes as stored on the server, so the announced size is the size that arrives.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = manager->get(request);
    // Qt reads ahead into the reply without bound otherwise; the size check runs per chunk.
    m_reply->setReadBufferSize(ReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &UpdateTransfer::checkAnnouncedSize);
    connect(m_reply, &QNetworkReply::redirected, this, &UpdateTransfer::checkRedirect);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateTransfer::readAvailable);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &UpdateTransfer::progress);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateTransfer::replyFinished);
}

void UpdateTransfer::checkAnnouncedSize()
{
    if (!m_reply || !m_error.isEmpty())
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        fail(tooLarge(m_maxBytes));
        m_reply->abort();
    }
}

void UpdateTransfer::checkRedirect(const QUrl &target)
{
    if (!m_reply || !m_error.isEmpty())
        return;
    // Against the address first asked for: the reply's own address already follows the redirect.
    const QUrl &from = m_requested;
    const QUrl to = m_reply->url().resolved(target);
    const bool sameHost = to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
    const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                           to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    const bool http = to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
                      to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (sameHost && http && !downgrade) {
        emit m_reply->redirectAllowed();
        return;
    }
    fail(QStringLiteral("Der Server verweist auf eine andere Adresse."));
    m_reply->abort();
}

void UpdateTransfer::readAvailable()
{
    if (!m_reply || !m_error.isEmpty())
        return;
    // One byte beyond the limit is enough to know; read() allocates the size it is asked for.
    const QByteArray chunk = m_reply->read(qMin(m_reply->bytesAvailable(), m_maxBytes - m_received + 1));
    m_received += chunk.size();
    if (m_received > m_maxBytes) {
        fail(tooLarge(m_maxBytes));
        m_reply->abort();
        return;
    }
    if (!m_file) {
        m_data.append(chunk);
        return;
    }
    if (m_file->write(chunk) != chunk.size()) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(m_file->fileName(), SystemErrors::fileErrorText(*m_file)));
        m_reply->abort();
    }
}

void UpdateTransfer::replyFinished()
{
    readAvailable();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    if (!m_error.isEmpty()) {
        // a failure of our own ended the reply
    } else if (status >= 400) {
        fail(QStringLiteral("Der Server antwortet mit dem Fehler %1 %2.")
                 .arg(status)
                 .arg(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
    } else if (error == QNetworkReply::OperationCanceledError) {
        fail(QStringLiteral("Der Server antwortet nicht (Zeitüberschreitung)."));
    } else if (error != QNetworkReply::NoError) {
        fail(m_reply->errorString());
    } else if (status >= 300) {
        fail(QStringLiteral("Der Server verweist auf eine andere Adresse."));
    } else if (const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
               length.isValid() && length.toLongLong() != m_received) {
        fail(QStringLiteral("Die Übertragung ist unvollständig (%1 von %2 Bytes).")
                 .arg(m_received)
                 .arg(length.toLongLong()));
    } else if (m_file && !m_file->flush()) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(m_file->fileName(), SystemErrors::fileErrorText(*m_file)));
    } else if (m_file && ::fsync(m_file->handle()) != 0) {
        fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                 .arg(m_file->fileName(), SystemErrors::fileErrorText(errno)));
    }
    m_reply->deleteLater();
    m_reply = nullptr;
    finish();
}

void UpdateTransfer::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

void UpdateTransfer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_error.isEmpty())
        m_file.reset(); // nothing of a failed download stays behind
    emit finished();
}

void UpdateTransfer::discard()
{
    m_file.reset();
}

QString UpdateTransfer::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}

bool UpdateTransfer::commitTo(const QString &finalPath, QString *error)
{
    if (!succeeded() || !m_file) {
        if (error)
            *error = m_error.isEmpty() ? QStringLiteral("Der Download ist nicht abgeschlossen.") : m_error;
        return false;
    }
    m_file->close();
    // A temporary file is private to its owner; the replaced file keeps the access it had.
    const QFileDevice::Permissions permissions =
        QFile::exists(finalPath) ? QFile::permissions(finalPath)
                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                       QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    m_file->setPermissions(permissions);
    // rename() replaces the old file in one step: a reader sees either the old or the new one.
    if (std::rename(QFile::encodeName(m_file->fileName()).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        if (error)
            *error = QStringLiteral("\"%1\" kann nicht ersetzt werden: %2")
                         .arg(finalPath, SystemErrors::fileErrorText(errno));
        return false;
    }
    m_file->setAutoRemove(false);
    m_file.reset();
    syncFolder(QFileInfo(finalPath).absolutePath());
    return true;
}
