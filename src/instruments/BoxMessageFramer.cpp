#include "instruments/BoxMessageFramer.h"

#include "common/DebugLog.h"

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
        append(data.constData() + start, i - start);
        if (!m_partial.isEmpty())
            messages.append(QString::fromLatin1(m_partial));
        m_partial.clear();
        m_skipping = false;
        start = i + 1;
    }
    append(data.constData() + start, data.size() - start);
    return messages;
}

void BoxMessageFramer::append(const char *bytes, qsizetype size)
{
    if (m_skipping)
        return;
    if (m_partial.size() + size <= MaxMessageBytes) {
        m_partial.append(bytes, size);
        return;
    }
    DebugLog::add(QStringLiteral("Box-Nachricht über %1 Bytes verworfen.........").arg(MaxMessageBytes));
    m_partial.clear();
    m_partial.squeeze();
    m_skipping = true;
}

QString BoxMessageFramer::takePartial()
{
    const QString message = QString::fromLatin1(m_partial);
    m_partial.clear();
    m_skipping = false;
    return message;
}

void BoxMessageFramer::reset()
{
    m_partial.clear();
    m_linesSeen = false;
    m_skipping = false;
}
