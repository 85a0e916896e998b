// Criterion value tests: whether one value, already read from a record,
// satisfies one search criterion (CRITTEST). One test per value kind; each
// reads the operator and the operand texts, converts them to the kind,
// compares and answers 1 or 0. None changes the criterion, fails or shows.
//
// An operator outside 0 to 11, or a text operator (2 to 5) on another kind
// than text, answers 0.
//
// Text order: byte by byte as unsigned numbers, a text sorting before the
// longer texts it begins; case counts; no locale.
//
// Lists of alternatives (the from text of the text operators 2 to 7):
// alternatives are cut at each semicolon that is not escaped. A backslash
// turns the escape state over and any other character turns it off, so
// "\;" is a semicolon of the alternative and "\\;" a backslash followed by
// a separator. A list ending with a separator has no empty last
// alternative; one beginning with it, or two separators in a row, do have
// one. Without its escaped semicolons an alternative is a pattern for
// "begins", "ends" and "equal" ("*" any run, "?" one character, "\" the
// next character as it is) and plain text for "contains", where "*" and
// "?" are ordinary; in all four a doubled backslash stands for one
// backslash.
#pragma once

#include <cstdint>

#include "gxlang/timehms.h"
#include "gxtk/text/dates.h"

#pragma pack(push, 1)

// A search criterion as the search window keeps it and saves it, little-
// endian, in its search files (520 bytes).
struct CRITTEST {
    uint16_t dbKind;     // 2000 commercial, 5000 accounting; not read by the tests
    uint16_t fileNumber; // not read by the tests
    uint16_t fieldId;    // the hooks choose the field and the test by it
    int16_t op;          // CRITOP_*
    char from[255];      // lower bound, single operand or list of alternatives
    char to[255];        // upper bound: operators 0 and 1 only
    uint16_t connector;  // to the criteria before it; not read by the tests
};

#pragma pack(pop)

static_assert(sizeof(CRITTEST) == 520);

enum : int16_t {
    CRITOP_BETWEEN = 0, // bounds included
    CRITOP_OUTSIDE = 1,
    CRITOP_CONTAINS = 2,
    CRITOP_NOTCONTAINS = 3,
    CRITOP_BEGINS = 4,
    CRITOP_ENDS = 5,
    CRITOP_EQUAL = 6, // a list of alternatives for texts
    CRITOP_DIFFERENT = 7,
    CRITOP_GREATER = 8,
    CRITOP_GREATEREQ = 9,
    CRITOP_LESS = 10,
    CRITOP_LESSEQ = 11,
};

// An empty to text is the text of the byte 0xFF alone: every value that
// is not longer and not above it.
short CritTestText(const CRITTEST* crit, const char* value) noexcept;
// Operand texts "jjmmaa" ("jjmmaaaa"), completed (DateBoundComplete); one
// that is then not a valid date makes every operator answer 0. An empty
// from text is no lower bound, an empty to text no upper bound.
short CritTestDate(const CRITTEST* crit, PACKEDDATE value) noexcept;
short CritTestLongDate(const CRITTEST* crit, LONGDATE value) noexcept;
// Decimal operands; an empty text is no bound of a range, 0 in comparisons.
short CritTestLong(const CRITTEST* crit, int32_t value) noexcept;
// Decimal operands, an empty text always 0: "between 1 and" admits nothing.
short CritTestShort(const CRITTEST* crit, int16_t value) noexcept;
// Within 0.00001 is equal.
short CritTestReal(const CRITTEST* crit, double value) noexcept;
// The from text is a choice index, 0 yes and 1 no; equal and different only.
short CritTestBool(const CRITTEST* crit, int16_t flag) noexcept;
// Operands by TimeFromText; an empty text is no bound of a range.
short CritTestTime(const CRITTEST* crit, const TIMEHMS* value) noexcept;

// The list splitter: given a list, starts over on a copy of it (255
// characters at most) and answers its first alternative; given null,
// answers the next one; null when the list is used up. Alternatives keep
// their escapes. One list at a time: not re-entrant.
const char* CritListNext(const char* list) noexcept;
// The alternative without the backslashes of its escaped semicolons; out:
// 256 bytes.
void CritListUnescape(const char* alternative, char* out) noexcept;
// 1 when the whole text matches the whole pattern.
short TextMatchPattern(const char* text, const char* pattern) noexcept;
// 1 at the first alternative that fits. An empty list: Contains, Begins
// and Ends answer 1, Equals answers whether the text is empty.
short CritListContains(const char* text, const char* list) noexcept;
short CritListBegins(const char* text, const char* list) noexcept;
short CritListEnds(const char* text, const char* list) noexcept;
short CritListEquals(const char* text, const char* list) noexcept;
