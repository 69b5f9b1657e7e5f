#include "app/InstallerDownload.h"

#include "app/UpdateTransfer.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <sodium.h>

namespace {

// Public half of the release key; the private half that signs the installers stays on the
// release machine. Only an installer signed with it is ever started.
constexpr unsigned char MakerPublicKey[crypto_sign_PUBLICKEYBYTES] = {
    0x7e, 0xc7, 0xa8, 0x3d, 0xa0, 0x0c, 0x74, 0x79, 0xcb, 0x08, 0x6d, 0x36, 0xe1, 0x4f, 0xd0, 0x04,
    0x20, 0xfe, 0x90, 0x27, 0x27, 0x62, 0xbf, 0xb0, 0xda, 0x89, 0x7d, 0x65, 0xa6, 0x29, 0x2d, 0xfb};

QByteArray replacedKey;

// The same name on the server and in the maker folder.
QString installerName(const UpdateVersion &version)
{
    return QStringLiteral("PeloDP_Update_") + version.displayText() + QStringLiteral(".exe");
}

const QString NotVerified = QStringLiteral(
    "Die Echtheit des heruntergeladenen Updates konnte nicht bestätigt werden. Die Datei wurde gelöscht.");

} // namespace

namespace InstallerSignature {

QByteArray publicKey()
{
    if (!replacedKey.isEmpty())
        return replacedKey;
    return QByteArray(reinterpret_cast<const char *>(MakerPublicKey), sizeof MakerPublicKey);
}

void setPublicKey(const QByteArray &key)
{
    replacedKey = key;
}

bool verifyFile(const QString &path, const QByteArray &signature)
{
    const QByteArray key = publicKey();
    if (sodium_init() < 0 || signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    static const unsigned char empty = 0;
    // Mapped, not read: an installer can be large.
    const unsigned char *bytes = size > 0 ? file.map(0, size) : &empty;
    if (!bytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), bytes,
                                       static_cast<unsigned long long>(size),
                                       reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

} // namespace InstallerSignature

InstallerDownload::InstallerDownload(QObject *parent)
    : QObject(parent)
{
}

InstallerDownload::~InstallerDownload() = default;

QString InstallerDownload::installerPath(const QString &makerFolder, const UpdateVersion &version)
{
    return QDir(makerFolder).filePath(installerName(version));
}

QString InstallerDownload::makerFolder()
{
    return GetSpecialFolder(CSIDL_COMMON_DOCUMENTS) + QStringLiteral("/Velkamo/");
}

void InstallerDownload::start(const QString &serverRoot, const QString &makerFolder, const UpdateVersion &installed,
                              const UpdateVersion &offered)
{
    if (m_running)
        return;
    m_running = true;
    m_succeeded = false;
    m_error.clear();
    m_target = installerPath(makerFolder, offered);
    QDir().mkpath(makerFolder);
    // The installer of the running version has done its work.
    const QString previous = installerPath(makerFolder, installed);
    if (previous != m_target)
        QFile::remove(previous);
    m_url = UpdateServer::fileUrl(serverRoot, QLatin1Char('/') + installerName(offered));
    m_installer = UpdateTransfer::download(&m_manager, m_url, UpdateTransfer::Redirects::Refuse,
                                           UpdateSizeLimit::Installer, makerFolder, this);
    connect(m_installer, &UpdateTransfer::progress, this, &InstallerDownload::progress);
    connect(m_installer, &UpdateTransfer::finished, this, &InstallerDownload::installerDone);
}

void InstallerDownload::installerDone()
{
    if (!m_installer->succeeded()) {
        end(QStringLiteral("Das Update konnte nicht heruntergeladen werden.\r\n") + m_installer->errorText());
        return;
    }
    QUrl url = m_url;
    url.setPath(url.path() + QStringLiteral(".sig"));
    m_signature =
        UpdateTransfer::fetch(&m_manager, url, UpdateTransfer::Redirects::Refuse, UpdateSizeLimit::Signature, this);
    connect(m_signature, &UpdateTransfer::finished, this, &InstallerDownload::signatureDone);
}

void InstallerDownload::signatureDone()
{
    if (!m_signature->succeeded() ||
        !InstallerSignature::verifyFile(m_installer->temporaryPath(), m_signature->data())) {
        end(NotVerified);
        return;
    }
    QString error;
    if (!m_installer->commitTo(m_target, &error)) {
        end(QStringLiteral("Das Update konnte nicht gespeichert werden.\r\n") + error);
        return;
    }
    QFile::setPermissions(m_target, QFile::permissions(m_target) | QFile::ExeOwner | QFile::ExeUser);
    m_succeeded = true;
    end({});
}

void InstallerDownload::end(const QString &error)
{
    m_error = error;
    m_running = false;
    // An installer that did not pass is gone before anyone is told.
    for (UpdateTransfer *transfer : {m_installer.data(), m_signature.data()}) {
        if (transfer) {
            transfer->discard();
            transfer->deleteLater();
        }
    }
    emit finished();
}
