#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// A settings file with the semantics of the Windows profile functions: section and key names
// compare without regard to case, a key that is present with an empty value differs from a
// missing one, and the first of duplicate sections or keys counts.
//
// The file is read and parsed once and kept in memory; every call first checks whether the file
// changed on disk (another program, another IniFile on the same path) and reads it again only
// then, so a large file costs one read, not one per key.
//
// Every write changes one line and saves the whole file at once through QSaveFile, so order,
// comments and foreign lines survive, and a write that does not complete (a full disk, a size
// limit, a crash) leaves the previous file as it was. Where the folder refuses new files but the
// file itself is writable, the file is overwritten in place instead; a write there that fails
// puts the previous contents back (only a crash in the middle of it can leave a mixed file).
// A file that exists but cannot be read is never written: its contents would be lost.
// The file is written as UTF-8; a file that is not valid UTF-8 is read as Windows-1252.
class IniFile {
public:
    explicit IniFile(QString fileName);

    const QString &fileName() const { return m_fileName; }
    bool fileExists() const;
    // The file exists but could not be read (no permission, not a file, read error); readError()
    // says why. Reads then give their defaults and every write is refused.
    bool unreadable() const;
    QString readError() const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

    // The value, without surrounding blanks or quotes; defaultValue only when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // A value that is not a whole decimal number reads as defaultValue.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // True for a non-zero whole number; a value that is not a number reads as defaultValue.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // Each returns false when the file could not be written; errorString() then says why and the
    // file on disk is unchanged. A line break in a value (or a name) is written as a blank, so no
    // value can add a line of its own to the file.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    QString errorString() const { return m_error; }

    // How often any IniFile of this process has read its file from disk: what a reader costs is
    // counted here, not timed.
    static quint64 fileReads();

private:
    // What identifies one state of the file on disk.
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        qint64 changed = 0;
        bool operator==(const Stamp &) const = default;
    };
    struct Range {
        qsizetype header = -1; // index of the section's header line
        qsizetype end = -1;    // index after the section's last line
    };

    // Reads and parses the file again when it changed on disk since the last look.
    void refresh() const;
    void index() const;
    Stamp stampNow() const;
    bool save(const QStringList &lines);
    bool overwriteInPlace(const QByteArray &bytes);

    QString m_fileName;
    QString m_error;

    mutable bool m_loaded = false;
    mutable Stamp m_stamp;
    mutable QString m_readError; // empty when readable or missing
    mutable QStringList m_lines;
    mutable QString m_lineEnd = QStringLiteral("\n");
    // Folded section name -> its first occurrence; folded "section\nkey" -> line of its first occurrence.
    mutable QHash<QString, Range> m_sections;
    mutable QHash<QString, qsizetype> m_keys;
};
