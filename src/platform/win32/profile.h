// Profile (INI) files, read the way Windows reads them: "[section]" headers and "key=value"
// lines, names compared ignoring ASCII case, the first occurrence winning, values trimmed of
// blanks with one pair of enclosing quotes removed, ";" comment lines, a UTF-8 byte-order mark
// skipped. A missing file, section or key gives the default.
#pragma once

#include "platform/win32/types.h"

// The key's decimal value (an optional sign, then digits up to the first other character,
// saturated to the int range); the default when the key is missing or empty.
UINT GetPrivateProfileIntA(LPCSTR appName, LPCSTR keyName, int defaultValue, LPCSTR fileName);

// Copies the value (or the default less its trailing blanks; null reads as "") into the buffer,
// cut to size - 1 bytes and NUL-terminated; returns the number of bytes copied before the NUL.
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue,
                               LPSTR returnedString, DWORD size, LPCSTR fileName);
