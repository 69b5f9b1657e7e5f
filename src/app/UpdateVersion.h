#pragma once

#include <QString>
#include <compare>
#include <optional>

// A program version as the update server names it: major, minor and build number. The server
// writes it as one run of digits (23222 for 2.3.222): the first digit is the major number, the
// second the minor number, the rest the build number.
struct UpdateVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    // The server's own digits with the dots put in, when the version came from the server (it
    // names the installer, so a build number with leading zeros keeps them).
    QString serverText;

    // The running program's file version a.b.c.d as (a, b, d).
    static UpdateVersion installed();
    // The text of "/PLO_Version.txt"; surrounding white space is ignored. Nothing when the text
    // is not at least three decimal digits.
    static std::optional<UpdateVersion> fromServerText(const QString &text);

    // Digits joined without separators ("23221"), as the debug log shows the installed version.
    QString number() const;
    // "2.3.221"; also the part of the installer's file name.
    QString displayText() const;

    // Compared field by field, so 2.4.1 is newer than 2.3.999.
    std::strong_ordering operator<=>(const UpdateVersion &other) const;
    bool operator==(const UpdateVersion &other) const { return (*this <=> other) == 0; }
};
