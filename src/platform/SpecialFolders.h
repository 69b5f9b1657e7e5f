#pragma once

#include <QString>

// Shell folder ids the program asks for.
enum SpecialFolderId {
    CSIDL_DESKTOPDIRECTORY = 16,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_COMMON_DOCUMENTS = 46,
};

// The path of a shell folder, without a trailing "/" and without creating it:
// 35 the configuration folder, 46 the documents folder, 16 the desktop.
// An unknown id gives an empty text.
QString GetSpecialFolder(int id);
