// What the bound and replacement edits of a search let through: the
// characters that give the texts their meaning ("*", "?", ";", "\" in
// bounds, date letters in date bounds, "~" in replacement values) pass
// where they mean something.
#include <cstring>

#include "gxtk/db/criteria/crittest.h"
#include "gxtk/db/criteria/textrange.h"
#include "gxtk/db/search/search.h"
#include "gxtk/text/dates.h"

namespace {

bool IsSmall(char c) noexcept
{
    return c >= 'a' && c <= 'z';
}
bool IsCapital(char c) noexcept
{
    return c >= 'A' && c <= 'Z';
}
bool IsLetter(char c) noexcept
{
    return IsSmall(c) || IsCapital(c);
}
bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}
bool IsSpecial(char c) noexcept
{
    return c == '*' || c == ';' || c == '?' || c == '\\';
}
bool IsDateLetter(char c) noexcept
{
    return c == 'j' || c == 'm' || c == 'a';
}
bool IsCodePunct(char c) noexcept
{
    return strchr("$%+-./_", c) != nullptr && c != 0;
}
// "contient", "ne contient pas", "se termine par": free text.
bool FreeOperator(int16_t op) noexcept
{
    return op == CRITOP_CONTAINS || op == CRITOP_NOTCONTAINS || op == CRITOP_ENDS;
}

void ApplyCase(uint32_t flags, char* c) noexcept
{
    if (flags & SEARCHFLAG_CAPITALS) {
        if (IsSmall(*c)) *c = static_cast<char>(*c - 'a' + 'A');
    }
    if (flags & SEARCHFLAG_CODE) {
        if (IsSmall(*c)) *c = static_cast<char>(*c - 'a' + 'A');
        if (*c == ' ') *c = '_';
    }
    if (flags & SEARCHFLAG_SMALL) {
        if (IsCapital(*c)) *c = static_cast<char>(*c - 'A' + 'a');
    }
}

} // namespace

bool SearchSpecialCharAllowed(char c, int16_t op) noexcept
{
    switch (op) {
    case CRITOP_CONTAINS:
    case CRITOP_NOTCONTAINS:
        return c == ';' || c == '\\';
    case CRITOP_BEGINS:
    case CRITOP_ENDS:
    case CRITOP_EQUAL:
    case CRITOP_DIFFERENT:
        return IsSpecial(c);
    default:
        return false;
    }
}

short SearchCheckBoundChar(uint32_t flags, int16_t op, char* c) noexcept
{
    ApplyCase(flags, c);
    bool ok = true;
    if (flags & SEARCHFLAG_LETTERS) {
        ok = (IsSpecial(*c) && SearchSpecialCharAllowed(*c, op)) ||
             (!IsSpecial(*c) && (FreeOperator(op) || IsLetter(*c)));
    } else if (flags & SEARCHFLAG_ALNUM) {
        ok = (IsSpecial(*c) && SearchSpecialCharAllowed(*c, op)) ||
             (!IsSpecial(*c) && (FreeOperator(op) || IsLetter(*c) || IsDigit(*c)));
    } else if (flags & SEARCHFLAG_DIGITCODE) {
        if (IsSpecial(*c)) {
            ok = SearchSpecialCharAllowed(*c, op);
        } else {
            if (IsSmall(*c)) *c = static_cast<char>(*c - 'a' + 'A');
            ok = FreeOperator(op) || IsCapital(*c) || IsDigit(*c);
        }
    } else if (flags & SEARCHFLAG_CODE) {
        if (IsCodePunct(*c))
            ok = true;
        else if (IsSpecial(*c))
            ok = SearchSpecialCharAllowed(*c, op);
        else
            ok = FreeOperator(op) || IsCapital(*c) || IsDigit(*c);
    } else if (flags & (SEARCHFLAG_PACKEDDATE | SEARCHFLAG_LONGDATE)) {
        ok = IsDateLetter(*c) || IsDigit(*c);
    }
    return ok ? 0 : 1;
}

short SearchCheckBoundText(uint32_t flags, int16_t op, const char* text) noexcept
{
    if (FreeOperator(op)) return 0;
    if (flags & SEARCHFLAG_DIGITCODE) {
        for (const char* alt = CritListNext(text); alt; alt = CritListNext(nullptr)) {
            int position = 0;
            for (const char* p = alt; *p; ++p) {
                if (*p == '*') return 0;
                if (*p == ';' || *p == '?' || *p == '\\') continue;
                bool ok = position < 3 ? IsDigit(*p) : IsLetter(*p) || IsDigit(*p);
                if (!ok) return 1;
                ++position;
            }
        }
        return 0;
    }
    int n = static_cast<int>(strlen(text));
    if (flags & SEARCHFLAG_PACKEDDATE) {
        for (int i = 0; i < n; ++i)
            if (DateMaskCheck(text, i)) return 1;
    } else if (flags & SEARCHFLAG_LONGDATE) {
        for (int i = 0; i < n; ++i)
            if (LDateMaskCheck(text, i)) return 1;
    }
    return 0;
}

namespace {

bool HoldsDateLetter(const char* text) noexcept
{
    for (const char* p = text; *p; ++p)
        if (IsDateLetter(*p)) return true;
    return false;
}

} // namespace

short SearchCheckDateBounds(uint32_t flags, const char* from, const char* to) noexcept
{
    bool packed = (flags & SEARCHFLAG_PACKEDDATE) != 0;
    if (!packed && !(flags & SEARCHFLAG_LONGDATE)) return 0;
    size_t size = packed ? 6 : 8;
    bool checked[2] = {false, false};
    const char* texts[2] = {from, to};
    for (int i = 0; i < 2; ++i) {
        const char* t = texts[i];
        if (!*t) continue;
        if (strlen(t) != size) return 1;
        if (HoldsDateLetter(t)) continue;
        if (!(packed ? DateTextIsValid(t) : LDateTextIsValid(t))) return 1;
        checked[i] = true;
    }
    if (checked[0] && checked[1]) {
        if (packed ? DateCompare(DateFromText(from), DateFromText(to)) > 0
                   : LDateCompare(LDateFromText(from), LDateFromText(to)) > 0)
            return 1;
    }
    return 0;
}

short SearchCheckReplaceChar(uint32_t flags, int16_t mode, char* c) noexcept
{
    ApplyCase(flags, c);
    bool part = mode == SEARCH_REPLACE_PART;
    bool wild = *c == '*' || *c == '\\';
    bool ok = true;
    if (flags & SEARCHFLAG_LETTERS) {
        ok = wild ? part : *c == '~' || IsLetter(*c);
    } else if (flags & SEARCHFLAG_ALNUM) {
        ok = wild ? part : *c == '~' || IsLetter(*c) || IsDigit(*c);
    } else if (flags & SEARCHFLAG_DIGITCODE) {
        if (wild) {
            ok = part;
        } else if (*c != '~') {
            if (IsSmall(*c)) *c = static_cast<char>(*c - 'a' + 'A');
            ok = IsCapital(*c) || IsDigit(*c);
        }
    } else if (flags & SEARCHFLAG_CODE) {
        ok = wild ? part : IsCodePunct(*c) || *c == '~' || IsCapital(*c) || IsDigit(*c);
    }
    return ok ? 0 : 1;
}

short SearchCheckReplaceText(uint32_t flags, int16_t mode, const char* text) noexcept
{
    bool lone = strcmp(text, "~") == 0;
    if (flags == SEARCHFLAG_DIGITCODE) {
        int position = 0;
        for (const char* p = text; *p; ++p) {
            if (*p == '*') return mode == SEARCH_REPLACE_PART ? 0 : 1;
            if (*p == '\\') {
                if (mode != SEARCH_REPLACE_PART) return 1;
                continue;
            }
            if (*p == '~') {
                if (!lone) return 1;
                continue;
            }
            bool ok = position < 3 ? IsDigit(*p) : IsLetter(*p) || IsDigit(*p);
            if (!ok) return 1;
            ++position;
        }
        return 0;
    }
    return strchr(text, '~') && !lone ? 1 : 0;
}
