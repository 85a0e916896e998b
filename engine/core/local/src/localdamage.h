// Damage found in a base: the format has no checksums, so what the engine
// can catch is structure that breaks its invariants (an address outside its
// area, a chain that loops, a length the description forbids, a key that is
// not its record's). Each report carries where it was found in the failure's
// text: "<base file>: <index and page, or file and block>: <what>".
#pragma once

#include <cstdarg>

namespace VodexCore::VodexFile {

// Throws a GXCore::FAILINFO of code whose text is "<base>: " (when base is not
// null) followed by the formatted where and what.
[[noreturn]] void LocalDamage(short code, const char* base, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void LocalDamageV(short code, const char* base, const char* fmt, va_list args);

// True for the codes of the damage reports: an inconsistent block (-2017),
// a released block read (-2428), a damaged index (-2102 - i). A failing
// system call is none of them.
bool LocalIsDamage(short code);

} // namespace VodexCore::VodexFile
