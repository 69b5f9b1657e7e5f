#pragma once

#include <QString>
#include <QStringList>

// A settings file with the semantics of the Windows profile functions: section and key names
// compare without regard to case, a key that is present with an empty value differs from a
// missing one, and the first of duplicate sections or keys counts. Every write reads the file
// from disk, changes one line and saves the whole file at once through QSaveFile, so order,
// comments and foreign lines survive and a crash never leaves half a file. The file is written
// as UTF-8; a file that is not valid UTF-8 is read as Windows-1252.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }
    bool fileExists() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // The value, without surrounding blanks or quotes; defaultValue only when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // A value that is not a whole decimal number reads as defaultValue.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for a non-zero whole number; a value that is not a number reads as defaultValue.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Each returns false when the file could not be written; errorString() then says why and the
    // file on disk is unchanged.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    QString errorString() const { return m_error; }

private:
    QStringList loadLines(QString *lineEnd = nullptr) const;

    QString m_fileName;
    QString m_error;
};
