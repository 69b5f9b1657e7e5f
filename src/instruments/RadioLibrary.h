#pragma once

#include <QString>
#include <memory>

// The six calls of the radio air device's library; each returns 0 on success. Search and GetData
// fill a buffer of BufferBytes with a zero-terminated UTF-8 text.
class RadioLibrary {
public:
    static constexpr int BufferBytes = 500;

    virtual ~RadioLibrary() = default;
    virtual int SystronikConnect_Init(int a, int b) = 0;
    virtual int SystronikConnect_Search(char *buffer, int flags) = 0;
    virtual int SystronikConnect_Connect(const char *address) = 0;
    virtual int SystronikConnect_GetData(char *buffer, int flags) = 0;
    virtual int SystronikConnect_Disconnect() = 0;
    virtual int SystronikConnect_DeInit() = 0;
};

// The real backend: the maker offers no library for this system, so it cannot start, and the
// program runs without the radio device.
class UnavailableRadioLibrary final : public RadioLibrary {
public:
    static constexpr int NotAvailable = -1;
    int SystronikConnect_Init(int, int) override { return NotAvailable; }
    int SystronikConnect_Search(char *, int) override { return NotAvailable; }
    int SystronikConnect_Connect(const char *) override { return NotAvailable; }
    int SystronikConnect_GetData(char *, int) override { return NotAvailable; }
    int SystronikConnect_Disconnect() override { return NotAvailable; }
    int SystronikConnect_DeInit() override { return 0; }
};

// A radio device in memory for tests and trials: a search reply of a header line and one device
// line ("name;serial;address;signal"), and data replies of 26 fields with the pressure in field 25.
class FakeRadioLibrary final : public RadioLibrary {
public:
    int initResult = 0;
    int searchResult = 0;
    int connectResult = 0;
    int dataResult = 0;
    QString searchReply = QStringLiteral("KTV03;USB;V1.0;1\r\nKTV03;603412;00:80:25:4A:17:C2;-61\r\n");
    QString pressureField = QStringLiteral("12.5");
    // When set, the whole data reply; else one built around pressureField.
    QString dataReply;
    QString connectedAddress;
    int calls = 0;
    int initCalls = 0, deInitCalls = 0, disconnectCalls = 0, dataCalls = 0;

    static QString dataReplyWith(const QString &pressure);
    // The fake the program uses when PELODP_KTV03_FAKE holds a pressure ("12.5"); none otherwise.
    static std::unique_ptr<FakeRadioLibrary> fromEnvironment();

    int SystronikConnect_Init(int, int) override;
    int SystronikConnect_Search(char *buffer, int) override;
    int SystronikConnect_Connect(const char *address) override;
    int SystronikConnect_GetData(char *buffer, int) override;
    int SystronikConnect_Disconnect() override;
    int SystronikConnect_DeInit() override;
};
