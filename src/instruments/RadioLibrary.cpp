#include "instruments/RadioLibrary.h"

#include <QStringList>
#include <cstring>

namespace {

void fill(char *buffer, const QString &text)
{
    const QByteArray utf8 = text.toUtf8().left(RadioLibrary::BufferBytes - 1);
    std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()));
    buffer[utf8.size()] = '\0';
}

} // namespace

QString FakeRadioLibrary::dataReplyWith(const QString &pressure)
{
    QStringList fields;
    for (int i = 0; i < 25; ++i)
        fields.append(QString::number(i));
    fields.append(pressure);
    return fields.join(QLatin1Char(';'));
}

std::unique_ptr<FakeRadioLibrary> FakeRadioLibrary::fromEnvironment()
{
    const QString pressure = qEnvironmentVariable("PELODP_KTV03_FAKE");
    if (pressure.isEmpty())
        return nullptr;
    auto fake = std::make_unique<FakeRadioLibrary>();
    fake->pressureField = pressure;
    return fake;
}

int FakeRadioLibrary::SystronikConnect_Init(int, int)
{
    ++calls;
    ++initCalls;
    return initResult;
}

int FakeRadioLibrary::SystronikConnect_Search(char *buffer, int)
{
    ++calls;
    if (searchResult == 0)
        fill(buffer, searchReply);
    return searchResult;
}

int FakeRadioLibrary::SystronikConnect_Connect(const char *address)
{
    ++calls;
    connectedAddress = QString::fromLatin1(address);
    return connectResult;
}

int FakeRadioLibrary::SystronikConnect_GetData(char *buffer, int)
{
    ++calls;
    ++dataCalls;
    if (dataResult == 0)
        fill(buffer, dataReply.isEmpty() ? dataReplyWith(pressureField) : dataReply);
    return dataResult;
}

int FakeRadioLibrary::SystronikConnect_Disconnect()
{
    ++calls;
    ++disconnectCalls;
    return 0;
}

int FakeRadioLibrary::SystronikConnect_DeInit()
{
    ++calls;
    ++deInitCalls;
    return 0;
}
