#pragma once

#include <QByteArray>
#include <QString>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

// What every driver shares. LLVMFuzzerInitialize (in FuzzSupport.cpp) starts an offscreen
// application with the program's German forms, in a home of its own, with message boxes that
// answer at once, so a driver runs the program's own code as the program would.

// Splits one input into the values a driver takes, read exactly as libFuzzer's FuzzedDataProvider
// reads them (byte strings from the front, integers from the back), so the seed corpus means the
// same to the libFuzzer build and to the plain replay build, which has no clang headers.
class FuzzInput {
public:
    FuzzInput(const uint8_t *data, std::size_t size)
        : m_data(data)
        , m_remaining(size)
    {
    }

    std::size_t remaining_bytes() const { return m_remaining; }

    // Up to `maxLength` bytes; "\\" stands for one backslash, a backslash before anything else
    // ends the string.
    std::string ConsumeRandomLengthString(std::size_t maxLength)
    {
        std::string result;
        for (std::size_t i = 0; i < maxLength && m_remaining != 0; ++i) {
            char next = static_cast<char>(take());
            if (next == '\\' && m_remaining != 0) {
                next = static_cast<char>(take());
                if (next != '\\')
                    break;
            }
            result += next;
        }
        return result;
    }

    template <typename T> T ConsumeIntegralInRange(T min, T max)
    {
        static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(uint64_t));
        if (min > max)
            std::abort();
        const uint64_t range = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);
        uint64_t result = 0;
        for (std::size_t offset = 0; offset < sizeof(T) * CHAR_BIT && (range >> offset) > 0 && m_remaining != 0;
             offset += CHAR_BIT) {
            --m_remaining;
            result = (result << CHAR_BIT) | m_data[m_remaining];
        }
        if (range != std::numeric_limits<uint64_t>::max())
            result %= range + 1;
        return static_cast<T>(static_cast<uint64_t>(min) + result);
    }

    template <typename T> T ConsumeIntegral()
    {
        return ConsumeIntegralInRange(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    }

    bool ConsumeBool() { return (ConsumeIntegral<uint8_t>() & 1) != 0; }

private:
    uint8_t take()
    {
        const uint8_t byte = m_data[0];
        ++m_data;
        --m_remaining;
        return byte;
    }

    const uint8_t *m_data;
    std::size_t m_remaining;
};

// The temporary home of this fuzzer process.
QString fuzzHome();

// A byte array of up to `maxBytes` of the remaining input.
QByteArray takeBytes(FuzzInput &input, std::size_t maxBytes);
// Text of the input as a peer would send it: the bytes read as Latin-1 or UTF-8.
QString takeText(FuzzInput &input, std::size_t maxBytes);

// A broken property: the driver stops here with a message, so libFuzzer keeps the input.
[[noreturn]] void fuzzFinding(const char *what, const QString &detail = QString());
