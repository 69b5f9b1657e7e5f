#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class UpdateTransfer;

// Fetches the newest manual "/PeloDP20.pdf" from the update server (following redirects on the same host only) into a
// temporary file in the data folder. Only a complete PDF replaces "PeloDP20.pdf" there; after a
// failure the local manual is as it was and errorText() says why.
class ManualDownload : public QObject {
    Q_OBJECT
public:
    explicit ManualDownload(QObject *parent = nullptr);
    ~ManualDownload() override;

    // AppSettings.DataFolder + "PeloDP20.pdf".
    static QString manualPath();

    void start(const QString &serverRoot);
    bool isRunning() const { return m_running; }
    bool succeeded() const { return m_succeeded; }
    QString errorText() const { return m_error; }

signals:
    void progress(qint64 received, qint64 total);
    void finished();

private:
    void transferDone();

    QNetworkAccessManager m_manager;
    QPointer<UpdateTransfer> m_transfer;
    QString m_error;
    bool m_running = false;
    bool m_succeeded = false;
};
