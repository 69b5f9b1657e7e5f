#include "common/LineBreaks.h"

#include <algorithm>

namespace LineBreaks {

bool isBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString toBlanks(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isBreak))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isBreak(c)) {
            line.append(c);
            continue;
        }
        line.append(QLatin1Char(' '));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
    }
    return line;
}

} // namespace LineBreaks
