// Character tables of the stored set (see cvttables.cpp).
#pragma once

namespace GXCore {

extern const unsigned char kStoredToAnsi[128];
extern const unsigned char kAnsiToStored[128];
extern const unsigned char kStoredToOem[128];
extern const unsigned char kOemToStored[128];

} // namespace GXCore
