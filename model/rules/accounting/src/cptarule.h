// What the accounting rules share: their three failure forms, the setter
// tests, and the shared file locks a hook adds to the record it writes.
#pragma once

#include <cstring>

#include "gxcore/failinfo.h"
#include "gxcore/shareobj.h"
#include "gxtk/base/message.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/textcheck.h"
#include "vodex/intf/obj.h"

namespace cptarule {

// Coherence code of the engine, and its length and index codes.
constexpr short kCoher = -2621;
constexpr short kLength = -2619;
constexpr short kIndex = -2620;
// Message table of the accounting rules.
constexpr short kTable = 27899;

// The record refused as a whole.
[[noreturn]] inline void Refuse()
{
    ::FailCoherErr(kCoher, nullptr);
    __builtin_unreachable(); // FailCoherErr raises for a non-zero code
}

inline void RefuseIf(bool fault)
{
    if (fault) Refuse();
}

// A business message of table 27899 with its arguments.
template <class... A> [[noreturn]] void Message(short code, A... args)
{
    FailMsg(nullptr, code, kTable, args...);
}

// Setter tests: raise on the field, the value unstored.
inline void FieldIf(bool fault, short field, short code = kCoher)
{
    if (fault) ::FailCoherFieldErr(code, field, nullptr);
}
inline void Range(short value, short lo, short hi, short field, short code = kCoher)
{
    FieldIf(value < lo || value > hi, field, code);
}
inline void MaxLength(const char* text, size_t n, short field, short code = kLength)
{
    FieldIf(text && std::strlen(text) > n, field, code);
}
inline void Alnum(const char* text, short field)
{
    FieldIf(text && !StrIsAlnum(text), field);
}
inline void AccountForm(const char* text, short field)
{
    FieldIf(text && !StrIsDigitPrefixCode(text), field);
}
inline void DateOrZero(PACKEDDATE date, short field)
{
    FieldIf(date != 0 && !DateIsValid(date), field);
}

inline bool Empty(const char* text)
{
    return !text || !*text;
}
inline bool Same(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

// A shared lock on file n of the record's base, taken at once and held by
// the record until its write ends.
inline void LockShared(VodexObjet::CVXVRAC& vrac, short file)
{
    VodexObjet::CVXLOCK* lock = vrac.GetDatabase().GetFile(file).CreateLock(0, 1);
    GXCore::CSHAREOBJECTCOUNTER own(lock, 1);
    vrac.AddLock(lock);
}

} // namespace cptarule
