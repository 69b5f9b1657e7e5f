#include "instruments/BoxMessageFramer.h"

namespace {

bool endsLine(char c)
{
    // A Telnet line end is CR LF or CR NUL; bare LF and bare CR occur too.
    return c == '\r' || c == '\n' || c == '\0';
}

} // namespace

QStringList BoxMessageFramer::feed(const QByteArray &data)
{
    QStringList messages;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (!endsLine(data.at(i)))
            continue;
        m_linesSeen = true;
        m_partial.append(data.constData() + start, i - start);
        if (!m_partial.isEmpty())
            messages.append(QString::fromLatin1(m_partial));
        m_partial.clear();
        start = i + 1;
    }
    m_partial.append(data.constData() + start, data.size() - start);
    return messages;
}

QString BoxMessageFramer::takePartial()
{
    const QString message = QString::fromLatin1(m_partial);
    m_partial.clear();
    return message;
}

void BoxMessageFramer::reset()
{
    m_partial.clear();
    m_linesSeen = false;
}
