#pragma once

#include <QSqlDatabase>
#include <QString>

// One of the program's three SQLite connections, opened on a file in AppSettings.DataFolder.
// Each connection runs with synchronous=FULL and the rollback journal, so a committed statement
// survives a killed program or a power cut and a copied file is a complete backup.
class TSQLConnection {
public:
    // `failIfMissing`: the file must exist (it is never created by opening it).
    TSQLConnection(const QString &connectionName, const QString &fileName, bool failIfMissing);
    TSQLConnection(const TSQLConnection &) = delete;
    TSQLConnection &operator=(const TSQLConnection &) = delete;

    const QString &connectionName() const { return m_connectionName; }
    const QString &fileName() const { return m_fileName; }
    bool failIfMissing() const { return m_failIfMissing; }
    // AppSettings.DataFolder followed by the file name.
    QString filePath() const;

    // Disconnects, points the connection at filePath() and connects. Shows nothing; on failure
    // returns false with the database's error text in `error`.
    bool connect(QString *error = nullptr);
    void disconnect();
    bool connected() const;

    // The handle for statements; invalid before the first connect().
    QSqlDatabase database() const;

private:
    QString m_connectionName;
    QString m_fileName;
    bool m_failIfMissing;
};
