// The accounting rules' side of the shared rule conventions
// (cialrules/rulesupport.h): business messages come from table 27899, a
// record refused as a whole carries no text, and a few setters refuse a
// range with the engine's length or index code instead of the coherence
// code, as their record's callers expect.
#pragma once

#include <climits>
#include <cstring>

#include "cialrules/rulesupport.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/textcheck.h"
#include "vodex/intf/obj.h"

namespace cptarule {

constexpr short kCoher = GXCore::VXERR_COHER;
constexpr short kLength = GXCore::VXERR_COHERLENGTH;
constexpr short kIndex = GXCore::VXERR_COHERINDEX;

// The record refused as a whole: the coherence failure, no field, no text.
[[noreturn]] inline void Refuse()
{
    FailCoherErr(kCoher, nullptr);
    __builtin_unreachable(); // FailCoherErr raises for a non-zero code
}

inline void RefuseIf(bool fault)
{
    if (fault) Refuse();
}

// A business message of table 27899 with its arguments.
template <class... A> [[noreturn]] void Message(short code, A... args)
{
    CialRules::FailCptaRule(code, args...);
}

// Setter tests: a field failure (the coherence code unless another is
// given), the value unstored.
inline void FieldIf(bool fault, short field, short code = kCoher)
{
    if (!fault) return;
    if (code == kCoher) CialRules::Refuse(CialRules::FIELD, static_cast<unsigned short>(field));
    FailCoherFieldErr(code, field, nullptr);
}
inline void Range(short value, short lo, short hi, short field, short code = kCoher)
{
    if (code == kCoher)
        CialRules::CheckRange(value, lo, hi, CialRules::FIELD, static_cast<unsigned short>(field));
    else
        FieldIf(value < lo || value > hi, field, code);
}
inline void MaxLength(const char* text, size_t n, short field, short code = kLength)
{
    FieldIf(text && std::strlen(text) > n, field, code);
}
inline void Alnum(const char* text, short field)
{
    if (text) CialRules::CheckAlnumText(text, SIZE_MAX, CialRules::FIELD, static_cast<unsigned short>(field));
}
inline void AccountForm(const char* text, short field)
{
    if (text) CialRules::CheckAccountForm(text, CialRules::FIELD, static_cast<unsigned short>(field));
}
inline void DateOrZero(PACKEDDATE date, short field)
{
    CialRules::CheckDate(date, true, CialRules::FIELD, static_cast<unsigned short>(field));
}

inline bool Empty(const char* text)
{
    return !text || !*text;
}

using CialRules::IndexOf;
using CialRules::LockFiles;
using CialRules::ReadAtOrAfter;
using CialRules::SameText;
using CialRules::VracOf;

} // namespace cptarule
