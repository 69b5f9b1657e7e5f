#include "app/UpdateVersion.h"

#include "Version.h"

UpdateVersion UpdateVersion::installed()
{
    return {PELODP_VERSION_MAJOR, PELODP_VERSION_MINOR, PELODP_VERSION_BUILD, QString()};
}

std::optional<UpdateVersion> UpdateVersion::fromServerText(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.size() < 3)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int build = digits.mid(2).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return UpdateVersion{digits[0].digitValue(), digits[1].digitValue(), build,
                         digits.left(1) + QLatin1Char('.') + digits.mid(1, 1) + QLatin1Char('.') + digits.mid(2)};
}

QString UpdateVersion::number() const
{
    return QString::number(major) + QString::number(minor) + QString::number(build);
}

QString UpdateVersion::displayText() const
{
    if (!serverText.isEmpty())
        return serverText;
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(build);
}

std::strong_ordering UpdateVersion::operator<=>(const UpdateVersion &other) const
{
    if (const auto c = major <=> other.major; c != 0)
        return c;
    if (const auto c = minor <=> other.minor; c != 0)
        return c;
    return build <=> other.build;
}
