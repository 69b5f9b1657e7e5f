#pragma once

#include <QString>
#include <QStringList>

// Where a protocol's PDF goes: the protocol folder, an optional subfolder (the order number) and
// a name made of parts joined by "_", followed by ".pdf".
struct ProtocolPdfRequest {
    QString protocolFolder;
    QString orderSubfolder; // empty: the protocol folder itself
    QStringList nameParts;  // e.g. test number, date, standard, client
};

struct ProtocolPdfPath {
    QString folder;   // with a trailing "/"
    QString filePath; // empty when error is set
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// One part of a file or folder name taken from user text: "/" and "\" become "-" (as they do when
// typed into the test windows), a run of dots becomes one dot, and control characters and halves
// of UTF-16 surrogate pairs are dropped, so the part can never name another folder and always has
// a form on the file system.
QString SafeFileNamePart(const QString &text);

// Builds the PDF path from cleaned parts, shortened where needed so that every name stays within
// the file system's 255 bytes, and creates the subfolder when it is missing. No name starts with
// "." (it would be hidden) and none is empty: a leading dot becomes "_", an empty name "_"; an
// order number of blanks only makes no subfolder. The path always lies inside the protocol
// folder; an error names what failed (a subfolder that cannot be created).
ProtocolPdfPath ProtocolPdfFile(const ProtocolPdfRequest &request);
