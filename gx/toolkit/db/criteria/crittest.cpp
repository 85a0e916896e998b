// Criterion value tests (rules in crittest.h). The list splitter keeps the
// one list being walked in a static buffer; a text test walks its list
// from start to end before it answers.
#include "gxtk/db/criteria/crittest.h"

#include <cstring>

#include "db/criteria/crit_internal.h"
#include "gxtk/text/realnum.h"

namespace {

constexpr size_t kListSize = 256;
// Date operands are read up to this many characters.
constexpr size_t kDateOperandMax = 11;

char g_list[kListSize];
char* g_next = nullptr; // null: no list, or used up

// Operators 6 to 11 on the sign of value - operand.
short Compare(int16_t op, int sign)
{
    switch (op) {
    case CRITOP_EQUAL:
        return sign == 0;
    case CRITOP_DIFFERENT:
        return sign != 0;
    case CRITOP_GREATER:
        return sign > 0;
    case CRITOP_GREATEREQ:
        return sign >= 0;
    case CRITOP_LESS:
        return sign < 0;
    case CRITOP_LESSEQ:
        return sign <= 0;
    default:
        return 0;
    }
}

// Ranges whose empty texts are no bound; below and above: the value's
// place against the lower and the upper operand.
short Range(const CRITTEST* c, int below, int above)
{
    bool under = c->from[0] && below < 0;
    bool over = c->to[0] && above > 0;
    if (c->op == CRITOP_BETWEEN) return !under && !over;
    return under || over;
}

bool IsRange(int16_t op)
{
    return op == CRITOP_BETWEEN || op == CRITOP_OUTSIDE;
}

template <typename T> int Sign(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// Each alternative of the list, unescaped, until test answers true.
template <typename F> bool AnyAlternative(const char* list, F&& test)
{
    for (const char* alt = CritListNext(list); alt; alt = CritListNext(nullptr)) {
        char plain[kListSize];
        CritListUnescape(alt, plain);
        if (test(plain)) return true;
    }
    return false;
}

bool ListIsEmpty(const char* list)
{
    return CritListNext(list) == nullptr;
}

bool Match(const char* t, const char* p)
{
    while (*p) {
        if (*p == '*') {
            ++p;
            for (;; ++t) {
                if (Match(t, p)) return true;
                if (!*t) return false;
            }
        }
        if (*p == '?') {
            if (!*t) return false;
        } else {
            if (*p == '\\' && p[1]) ++p;
            if (*t != *p) return false;
        }
        ++t;
        ++p;
    }
    return !*t;
}

// Operands completed as date bounds: false when one is then no date.
template <typename Date>
bool DateOperands(const CRITTEST* c, void (*complete)(char*), bool (*isValid)(const char*),
                  Date (*fromText)(const char*), Date* lower, Date* upper)
{
    char text[2][16];
    crit::CopyText(text[0], c->from, kDateOperandMax + 1);
    crit::CopyText(text[1], c->to, kDateOperandMax + 1);
    Date* out[2] = {lower, upper};
    for (int i = 0; i < 2; ++i) {
        complete(text[i]);
        if (text[i][0] && !isValid(text[i])) return false;
        *out[i] = text[i][0] ? fromText(text[i]) : 0;
    }
    return true;
}

template <typename Date> short DateTest(const CRITTEST* c, Date value, Date lower, Date upper)
{
    if (IsRange(c->op)) {
        bool inside = value >= lower && (upper == 0 || value <= upper);
        return c->op == CRITOP_BETWEEN ? inside : !inside;
    }
    return Compare(c->op, Sign(value, lower));
}

} // namespace

const char* CritListNext(const char* list) noexcept
{
    if (list) {
        crit::CopyText(g_list, list, sizeof g_list);
        g_next = g_list;
    }
    if (!g_next || !*g_next) {
        g_next = nullptr;
        return nullptr;
    }
    char* start = g_next;
    bool escaped = false;
    for (char* p = start; *p; ++p) {
        if (*p == '\\') {
            escaped = !escaped;
        } else if (*p == ';' && !escaped) {
            *p = '\0';
            g_next = p + 1;
            return start;
        } else {
            escaped = false;
        }
    }
    g_next = start + strlen(start);
    return start;
}

void CritListUnescape(const char* alternative, char* out) noexcept
{
    size_t n = 0;
    bool escaped = false;
    for (const char* p = alternative; *p && n < kListSize - 1; ++p) {
        if (*p == ';' && escaped) {
            out[n - 1] = ';'; // in place of its backslash
            escaped = false;
            continue;
        }
        escaped = *p == '\\' && !escaped;
        out[n++] = *p;
    }
    out[n] = '\0';
}

short TextMatchPattern(const char* text, const char* pattern) noexcept
{
    return Match(text, pattern) ? 1 : 0;
}

short CritListContains(const char* text, const char* list) noexcept
{
    if (ListIsEmpty(list)) return 1;
    return AnyAlternative(list, [&](const char* alt) {
        // Plain text, but a doubled backslash is one, as in the patterns.
        char plain[kListSize];
        size_t n = 0;
        for (const char* p = alt; *p; ++p) {
            plain[n++] = *p;
            if (p[0] == '\\' && p[1] == '\\') ++p;
        }
        plain[n] = '\0';
        return strstr(text, plain) != nullptr;
    });
}

short CritListBegins(const char* text, const char* list) noexcept
{
    if (ListIsEmpty(list)) return 1;
    return AnyAlternative(list, [&](const char* alt) {
        char pattern[kListSize + 2];
        strcpy(pattern, alt);
        strcat(pattern, "*");
        return Match(text, pattern);
    });
}

short CritListEnds(const char* text, const char* list) noexcept
{
    if (ListIsEmpty(list)) return 1;
    return AnyAlternative(list, [&](const char* alt) {
        char pattern[kListSize + 2] = "*";
        strcat(pattern, alt);
        return Match(text, pattern);
    });
}

short CritListEquals(const char* text, const char* list) noexcept
{
    if (ListIsEmpty(list)) return *text ? 0 : 1;
    return AnyAlternative(list, [&](const char* alt) { return Match(text, alt); });
}

short CritTestText(const CRITTEST* c, const char* value) noexcept
{
    switch (c->op) {
    case CRITOP_BETWEEN:
    case CRITOP_OUTSIDE: {
        char from[256], to[256];
        crit::CopyText(from, c->from, sizeof from);
        crit::CopyText(to, c->to, sizeof to);
        if (!to[0]) strcpy(to, "\xFF");
        bool inside = strcmp(from, value) <= 0 && strcmp(value, to) <= 0;
        return c->op == CRITOP_BETWEEN ? inside : !inside;
    }
    case CRITOP_CONTAINS:
        return CritListContains(value, c->from);
    case CRITOP_NOTCONTAINS:
        return !CritListContains(value, c->from);
    case CRITOP_BEGINS:
        return CritListBegins(value, c->from);
    case CRITOP_ENDS:
        return CritListEnds(value, c->from);
    case CRITOP_EQUAL:
        return CritListEquals(value, c->from);
    case CRITOP_DIFFERENT:
        return !CritListEquals(value, c->from);
    default: {
        char from[256];
        crit::CopyText(from, c->from, sizeof from);
        return Compare(c->op, Sign(strcmp(value, from), 0));
    }
    }
}

short CritTestDate(const CRITTEST* c, PACKEDDATE value) noexcept
{
    PACKEDDATE lower, upper;
    if (!DateOperands<PACKEDDATE>(c, DateBoundComplete, DateTextIsValid, DateFromText, &lower, &upper))
        return 0;
    return DateTest(c, value, lower, upper);
}

short CritTestLongDate(const CRITTEST* c, LONGDATE value) noexcept
{
    LONGDATE lower, upper;
    if (!DateOperands<LONGDATE>(c, LDateBoundComplete, LDateTextIsValid, LDateFromText, &lower, &upper))
        return 0;
    return DateTest(c, value, lower, upper);
}

short CritTestLong(const CRITTEST* c, int32_t value) noexcept
{
    int32_t lower = crit::ReadDecimal(c->from), upper = crit::ReadDecimal(c->to);
    if (IsRange(c->op)) return Range(c, Sign(value, lower), Sign(value, upper));
    return Compare(c->op, Sign(value, lower));
}

short CritTestShort(const CRITTEST* c, int16_t value) noexcept
{
    int32_t v = value, lower = crit::ReadDecimal(c->from), upper = crit::ReadDecimal(c->to);
    if (IsRange(c->op)) {
        bool inside = lower <= v && v <= upper;
        return c->op == CRITOP_BETWEEN ? inside : !inside;
    }
    return Compare(c->op, Sign(v, lower));
}

short CritTestReal(const CRITTEST* c, double value) noexcept
{
    double lower = TextToReal(c->from), upper = TextToReal(c->to);
    if (IsRange(c->op)) return Range(c, RealCompare(value, lower), RealCompare(value, upper));
    return Compare(c->op, RealCompare(value, lower));
}

short CritTestBool(const CRITTEST* c, int16_t flag) noexcept
{
    long chosen = crit::ReadDecimal(c->from);
    long index = flag ? 0 : 1;
    if (c->op == CRITOP_EQUAL) return chosen == index;
    if (c->op == CRITOP_DIFFERENT) return chosen != index;
    return 0;
}

short CritTestTime(const CRITTEST* c, const TIMEHMS* value) noexcept
{
    TIMEHMS lower{}, upper{};
    if (c->from[0]) TimeFromText(c->from, &lower);
    if (c->to[0]) TimeFromText(c->to, &upper);
    if (IsRange(c->op)) return Range(c, TimeCompare(value, &lower), TimeCompare(value, &upper));
    return Compare(c->op, TimeCompare(value, &lower));
}
