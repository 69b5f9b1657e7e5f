// The settings file: any file on disk is read, then values as a user may type them are written
// into it. Each value must read back as written (line breaks as blanks, surrounding blanks and
// one pair of quotes dropped, as the file's readers take them), and no other key may change: a
// value can never add a key or a section.
#include "FuzzSupport.h"

#include "data/IniFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <utility>

namespace {

const QList<std::pair<QString, QString>> Keys = {
    {QStringLiteral("Update"), QStringLiteral("Server")},
    {QStringLiteral("Update"), QStringLiteral("OnStart")},
    {QStringLiteral("System"), QStringLiteral("Berichtsnummer")},
    {QStringLiteral("System"), QStringLiteral("Debug")},
    {QStringLiteral("LetzterKunde"), QStringLiteral("Bezeichnung")},
    {QStringLiteral("LetzterKunde"), QStringLiteral("Strasse")},
    {QStringLiteral("Firma"), QStringLiteral("Name")},
};

QString expectedReadBack(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QStringList readAll(const QString &path)
{
    const IniFile ini(path);
    QStringList values;
    for (const auto &[section, key] : Keys)
        values.append(ini.valueExists(section, key) ? ini.readString(section, key) : QStringLiteral("<fehlt>"));
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    // Every write is synced to disk; in memory that costs nothing.
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/pelodp-fuzz-XXXXXX")
                                          : QDir(fuzzHome()).filePath(QStringLiteral("settings-XXXXXX")));
    static const QString path = folder.filePath(QStringLiteral("PeloDP.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(takeBytes(input, 4096));
    }
    while (input.remaining_bytes() > 0) {
        const qsizetype which = input.ConsumeIntegralInRange<qsizetype>(0, Keys.size() - 1);
        const QString value = takeText(input, 200);
        QStringList expected = readAll(path);
        IniFile ini(path);
        if (!ini.writeString(Keys[which].first, Keys[which].second, value))
            fuzzFinding("a write to a readable file failed", ini.errorString());
        expected[which] = expectedReadBack(value);
        QStringList actual = readAll(path);
        // Whether a line end becomes one blank or two is the writer's choice.
        actual[which] = actual[which].simplified();
        expected[which] = expected[which].simplified();
        if (actual != expected)
            fuzzFinding("settings differ after a write",
                        QStringLiteral("expected [%1] got [%2]")
                            .arg(expected.join(QLatin1Char('|')), actual.join(QLatin1Char('|'))));
    }
    return 0;
}
