#pragma once

#include <QSqlDatabase>
#include <QString>

// One of the program's three SQLite connections, opened on a file in AppSettings.DataFolder.
// Each connection runs with synchronous=FULL, so a committed statement survives a killed program
// or a power cut.
class TSQLConnection {
public:
    enum class Journal {
        // The write-ahead journal: a commit costs one sync. While the connection is open, the
        // newest rows may lie in the journal ("-wal") beside the file; a backup goes through
        // SQLite (DatabaseBackup), and disconnecting folds the journal back into the file.
        WriteAhead,
        // The file's own rollback journal, for a database the program only reads (the probe
        // catalogue as its maker delivers it stays as it is, byte for byte).
        Rollback,
    };

    // `failIfMissing`: the file must exist (it is never created by opening it).
    TSQLConnection(const QString &connectionName, const QString &fileName, bool failIfMissing,
                   Journal journal = Journal::WriteAhead);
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
    Journal m_journal;
};
