#pragma once

#include "platform/toolkit.h"

// The file types that the import dialogs offer.
namespace FileTypes1 {

// "text/plain": the SRT and plain-text extensions.
const toolkit::filetype& pText();
// "special/any": registered, offered by no dialog.
const toolkit::filetype& pAny();

// Registers both types; the program calls it once before its windows exist.
void registertypes();

} // namespace FileTypes1
