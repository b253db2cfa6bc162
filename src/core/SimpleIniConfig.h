#pragma once
// SimpleIni as the program uses it: bytes pass through unchanged (Qt does
// the UTF-8 decoding), section and key names match in any letter case.

#define SI_NO_CONVERSION
// Debian splits the template bodies behind this switch; elsewhere it is a no-op.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace rb {

// An empty document for UTF-8 text, written as "key=value".
inline void prepareIni(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetSpaces(false);
}

} // namespace rb
