#pragma once

#include <QString>

namespace rb {

// Reads a stack depth typed by the player as a signed 32-bit integer.
// Accepted: an optional sign followed by decimal digits, leading zeros
// allowed. Blanks, hexadecimal and anything else are rejected, as are
// numbers outside the 32-bit range. Throws EConvertError with
// "'<text>' is not a valid integer value".
int StrToInt(const QString& text);

} // namespace rb
