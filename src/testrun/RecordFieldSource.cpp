#include "testrun/RecordFieldSource.h"

void MapFieldSource::remove(const QString &name)
{
    m_texts.remove(name);
    m_indexes.remove(name);
    m_dates.remove(name);
}

bool MapFieldSource::has(const QString &name) const
{
    return m_texts.contains(name) || m_indexes.contains(name) || m_dates.contains(name);
}
