#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>

// What every driver shares. LLVMFuzzerInitialize (in FuzzSupport.cpp) starts an offscreen
// application with the program's German forms, in a home of its own, with message boxes that
// answer at once, so a driver runs the program's own code as the program would.

// The temporary home of this fuzzer process.
QString fuzzHome();

// A byte array of up to `maxBytes` of the remaining input.
QByteArray takeBytes(FuzzedDataProvider &input, std::size_t maxBytes);
// Text of the input as a peer would send it: the bytes read as Latin-1 or UTF-8.
QString takeText(FuzzedDataProvider &input, std::size_t maxBytes);

// A broken property: the driver stops here with a message, so libFuzzer keeps the input.
[[noreturn]] void fuzzFinding(const char *what, const QString &detail = QString());
