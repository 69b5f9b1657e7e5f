#include "data/IniFile.h"

#include "common/LineBreaks.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <atomic>
#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes 0x80..0x9F of Windows-1252; the rest of the code page matches Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

QString decode(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeCp1252(bytes);
    return text;
}

// The section name of a header line, or nothing.
std::optional<QString> sectionOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

// The key of a "key=value" line, or nothing (comments and other lines).
std::optional<QString> keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return std::nullopt;
    return trimmed.left(equals).trimmed();
}

QString valueOf(const QString &line)
{
    QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// Names compare without regard to case.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

QString keyId(const QString &section, const QString &key)
{
    return folded(section) + QLatin1Char('\n') + folded(key);
}

std::atomic<quint64> fileReadCount{0};

qint64 nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

IniFile::IniFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

quint64 IniFile::fileReads()
{
    return fileReadCount;
}

IniFile::Stamp IniFile::stampNow() const
{
    Stamp stamp;
    struct stat info {};
    if (::stat(QFile::encodeName(m_fileName).constData(), &info) != 0) {
        // A file that cannot even be looked at counts as there: only ENOENT means missing.
        stamp.exists = errno != ENOENT && errno != ENOTDIR;
        return stamp;
    }
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = nanoseconds(info.st_mtim);
    stamp.changed = nanoseconds(info.st_ctim);
    return stamp;
}

void IniFile::refresh() const
{
    const Stamp now = stampNow();
    if (m_loaded && now == m_stamp && m_stamp.size >= 0)
        return;
    m_loaded = true;
    m_stamp = now;
    m_readError.clear();
    m_lines.clear();
    m_lineEnd = QStringLiteral("\n");
    if (now.exists) {
        QFile file(m_fileName);
        if (QFileInfo(m_fileName).isDir()) {
            m_readError = QStringLiteral("Der Pfad ist ein Ordner, keine Datei.");
        } else if (!file.open(QIODevice::ReadOnly)) {
            m_readError = file.errorString();
        } else {
            const QByteArray bytes = file.readAll();
            ++fileReadCount;
            if (file.error() != QFileDevice::NoError) {
                m_readError = file.errorString();
            } else {
                const QString text = decode(bytes);
                if (text.contains(QLatin1String("\r\n")))
                    m_lineEnd = QStringLiteral("\r\n");
                m_lines = text.split(QLatin1Char('\n'));
                for (QString &line : m_lines) {
                    if (line.endsWith(QLatin1Char('\r')))
                        line.chop(1);
                }
                // A final line end leaves one empty piece that is no line of the file.
                if (!m_lines.isEmpty() && m_lines.last().isEmpty())
                    m_lines.removeLast();
            }
        }
        if (!m_readError.isEmpty()) {
            m_lines.clear();
            m_stamp.size = -1; // look again next time
        }
    }
    index();
}

void IniFile::index() const
{
    m_sections.clear();
    m_keys.clear();
    QString current;    // folded name of the section the lines belong to
    bool first = false; // the current section is the first of its name
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (const auto name = sectionOf(line)) {
            if (first)
                m_sections[current].end = i;
            current = folded(*name);
            first = !m_sections.contains(current);
            if (first)
                m_sections.insert(current, Range{i, m_lines.size()});
            continue;
        }
        if (!first)
            continue;
        if (const auto key = keyOf(line)) {
            const QString id = current + QLatin1Char('\n') + folded(*key);
            if (!m_keys.contains(id))
                m_keys.insert(id, i);
        }
    }
}

bool IniFile::fileExists() const
{
    return QFile::exists(m_fileName);
}

bool IniFile::unreadable() const
{
    refresh();
    return !m_readError.isEmpty();
}

QString IniFile::readError() const
{
    refresh();
    return m_readError;
}

bool IniFile::sectionExists(const QString &section) const
{
    refresh();
    return m_sections.contains(folded(section));
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    refresh();
    return m_keys.contains(keyId(section, key));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    refresh();
    const auto found = m_keys.constFind(keyId(section, key));
    return found != m_keys.cend() ? valueOf(m_lines.at(*found)) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &sectionName, const QString &keyName, const QString &text)
{
    // A line break inside a value or name would start a key or a section of its own in the file
    // (a pasted client "Firma\r\n[Update]\r\nServer=...").
    const QString section = LineBreaks::toBlanks(sectionName);
    const QString key = LineBreaks::toBlanks(keyName);
    const QString value = LineBreaks::toBlanks(text);
    refresh();
    if (!m_readError.isEmpty()) {
        m_error =
            QStringLiteral("Die Datei kann nicht gelesen werden (%1); sie wird nicht überschrieben.").arg(m_readError);
        return false;
    }
    QStringList lines = m_lines;
    const auto found = m_keys.constFind(keyId(section, key));
    const auto range = m_sections.constFind(folded(section));
    if (found != m_keys.cend()) {
        lines[*found] = *keyOf(lines.at(*found)) + QLatin1Char('=') + value;
    } else if (range != m_sections.cend()) {
        // After the section's last line that is not blank, so a blank separator line stays last.
        qsizetype at = range->end;
        while (at > range->header + 1 && lines.at(at - 1).trimmed().isEmpty())
            --at;
        lines.insert(at, key + QLatin1Char('=') + value);
    } else {
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + value);
    }
    if (!save(lines))
        return false;
    m_lines = lines;
    m_stamp = stampNow();
    index();
    m_error.clear();
    return true;
}

bool IniFile::save(const QStringList &lines)
{
    const QByteArray bytes = (lines.join(m_lineEnd) + m_lineEnd).toUtf8();
    QSaveFile file(m_fileName);
    // Unbuffered, so a short write (a full disk, a file size limit) shows in write() itself and
    // not only in a flush at commit time, which Qt 6.4 lets pass.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const QFileInfo info(m_fileName);
        // A folder that refuses the temporary file, while the file itself takes writes.
        if (info.isFile() && info.isWritable() && !QFileInfo(info.path()).isWritable())
            return overwriteInPlace(bytes);
        m_error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    return true;
}

bool IniFile::overwriteInPlace(const QByteArray &bytes)
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        m_error = file.errorString();
        return false;
    }
    // Written over the old contents, never truncated first: a write that fails puts the old
    // contents back into the room they had, so the file stays whole.
    const QByteArray previous = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    const bool written =
        file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size()) && ::fsync(file.handle()) == 0;
    if (written)
        return true;
    m_error = file.errorString();
    file.seek(0);
    file.write(previous);
    file.resize(previous.size());
    ::fsync(file.handle());
    return false;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
