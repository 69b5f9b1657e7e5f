#pragma once

#include <QString>

class QFileDevice;

// Why a write failed, in words the user can act on. A full disk (or a used-up quota) is said in
// German, since the system's own text may be English and then reads like a program fault; any
// other reason keeps the system's text.
namespace SystemErrors {

extern const QString DiskFull;

// The reason for the C library's error number `errnum`.
QString fileErrorText(int errnum);
// The reason for the last failed operation on `file`.
QString fileErrorText(const QFileDevice &file);

} // namespace SystemErrors
