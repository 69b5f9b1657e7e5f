#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair: the program opens the slave by its path like a serial port, a
// simulator or test talks through the master end.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isOpen() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }
    int masterFd() const { return m_master; }

    bool write(const QByteArray &data);
    // Reads what has arrived at the master end within timeoutMs.
    QByteArray read(int timeoutMs = 200);

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};
