// Criterion value tests: the twelve operators on each kind of value, lists
// of alternatives with their escapes and wildcards.
#include <string>

#include "crit_fixture.h"
#include "gxtk/db/criteria/crittest.h"

using namespace crittest;

namespace {

CRITTEST Ct(int16_t op, const char* from, const char* to = "")
{
    CRITTEST c{};
    c.op = op;
    crit::CopyText(c.from, from, sizeof c.from);
    crit::CopyText(c.to, to, sizeof c.to);
    return c;
}

class CritValue : public CritTest {};

TEST_F(CritValue, TextOperators)
{
    struct Case {
        int16_t op;
        const char *from, *to, *value;
        short expected;
    } cases[] = {
        // Ranges: an empty to text is the byte 0xFF.
        {CRITOP_BETWEEN, "B", "", "B", 1},
        {CRITOP_BETWEEN, "B", "", "BA", 1},
        {CRITOP_BETWEEN, "B", "", "Z", 1},
        {CRITOP_BETWEEN, "B", "", "AZ", 0},
        {CRITOP_BETWEEN, "a", "c", "A", 0}, // case counts
        {CRITOP_BETWEEN, "a", "c", "c", 1},
        {CRITOP_BETWEEN, "a", "c", "ca", 0}, // longer sorts after
        {CRITOP_BETWEEN, "", "", "\xE9t\xE9", 1},
        {CRITOP_OUTSIDE, "a", "c", "ca", 1},
        {CRITOP_OUTSIDE, "a", "c", "b", 0},
        // Lists.
        {CRITOP_CONTAINS, "DUP;MART", "", "DUPONT", 1},
        {CRITOP_CONTAINS, "DUP;MART", "", "LAMARTINE", 1},
        {CRITOP_CONTAINS, "DUP;MART", "", "dupont", 0},
        {CRITOP_NOTCONTAINS, "DUP;MART", "", "DUPONT", 0},
        {CRITOP_NOTCONTAINS, "DUP;MART", "", "dupont", 1},
        {CRITOP_CONTAINS, "", "", "X", 1},
        {CRITOP_NOTCONTAINS, "", "", "X", 0},
        {CRITOP_CONTAINS, "P*", "", "APPLE", 0}, // no wildcard in "contains"
        {CRITOP_CONTAINS, "P*", "", "AP*E", 1},
        {CRITOP_EQUAL, "DUP*;?IERRE", "", "DUPONT", 1},
        {CRITOP_EQUAL, "DUP*;?IERRE", "", "DUP", 1},
        {CRITOP_EQUAL, "DUP*;?IERRE", "", "PIERRE", 1},
        {CRITOP_EQUAL, "DUP*;?IERRE", "", "IERRE", 0},
        {CRITOP_EQUAL, "DUP*;?IERRE", "", "PIERRES", 0},
        {CRITOP_EQUAL, "", "", "", 1},
        {CRITOP_EQUAL, "", "", "X", 0},
        {CRITOP_DIFFERENT, "", "", "", 0},
        {CRITOP_DIFFERENT, "", "", "X", 1},
        {CRITOP_BEGINS, "A\\;B", "", "A;BC", 1}, // one alternative, A;B
        {CRITOP_BEGINS, "A\\;B", "", "AB", 0},
        {CRITOP_ENDS, "SA;", "", "ABCSA", 1}, // no empty last alternative
        {CRITOP_ENDS, "SA;", "", "ABC", 0},
        {CRITOP_BEGINS, "10\\*", "", "10*4", 1},
        {CRITOP_BEGINS, "10\\*", "", "104", 0},
        {CRITOP_BEGINS, "", "", "X", 1},
        {CRITOP_ENDS, "", "", "X", 1},
        {CRITOP_EQUAL, ";A", "", "", 1}, // an empty first alternative
        // A doubled backslash is one backslash in all four list tests, and
        // the semicolon after it separates.
        {CRITOP_CONTAINS, "C:\\\\temp", "", "C:\\temp\\x", 1},
        {CRITOP_CONTAINS, "C:\\\\temp", "", "C:\\\\temp", 0},
        {CRITOP_BEGINS, "C:\\\\", "", "C:\\a", 1},
        {CRITOP_ENDS, "\\\\", "", "a\\", 1},
        {CRITOP_EQUAL, "a\\\\;b", "", "a\\", 1},
        {CRITOP_EQUAL, "a\\\\;b", "", "b", 1},
        {CRITOP_EQUAL, "a\\\\;b", "", "a\\\\", 0},
        {CRITOP_EQUAL, "a\\\\\\;b", "", "a\\;b", 1}, // a, a backslash, an escaped semicolon, b
        {CRITOP_CONTAINS, "a\\\\\\;b", "", "xa\\;by", 1},
        // Whole texts.
        {CRITOP_GREATER, "M", "", "N", 1},
        {CRITOP_GREATER, "M", "", "MA", 1},
        {CRITOP_GREATER, "M", "", "M", 0},
        {CRITOP_GREATEREQ, "M", "", "M", 1},
        {CRITOP_LESS, "M", "", "LZ", 1},
        {CRITOP_LESSEQ, "M*", "", "M*", 1}, // no list, no wildcard
        {CRITOP_LESSEQ, "M", "", "MA", 0},
        {12, "", "", "X", 0},
        {-1, "", "", "X", 0},
    };
    for (const Case& c : cases) {
        CRITTEST t = Ct(c.op, c.from, c.to);
        EXPECT_EQ(c.expected, CritTestText(&t, c.value))
            << c.op << " [" << c.from << "] [" << c.to << "] " << c.value;
    }
}

TEST_F(CritValue, ListSplitterAndPatterns)
{
    auto all = [](const char* list) {
        std::string out;
        for (const char* a = CritListNext(list); a; a = CritListNext(nullptr))
            out += std::string("[") + a + "]";
        return out;
    };
    EXPECT_EQ("", all(""));
    EXPECT_EQ("[A][B]", all("A;B"));
    EXPECT_EQ("[SA]", all("SA;"));
    EXPECT_EQ("[][A]", all(";A"));
    EXPECT_EQ("[A][][B]", all("A;;B"));
    EXPECT_EQ("[A\\;B][C]", all("A\\;B;C")) << "escapes kept";
    EXPECT_EQ("[A\\\\][B]", all("A\\\\;B"));
    EXPECT_EQ(nullptr, CritListNext(nullptr)) << "used up";

    char out[256];
    for (auto [alt, plain] : {std::pair{"A\\;B", "A;B"}, std::pair{"A\\\\", "A\\\\"},
                              std::pair{"A\\*", "A\\*"}, std::pair{"\\\\\\;", "\\\\;"}}) {
        CritListUnescape(alt, out);
        EXPECT_STREQ(plain, out) << alt;
    }

    struct Case {
        const char *text, *pattern;
        short expected;
    } patterns[] = {
        {"abc", "a*c", 1},    {"ac", "a*c", 1},   {"abd", "a*c", 0}, {"a*c", "a\\*c", 1},
        {"abc", "a\\*c", 0},  {"abc", "?b?", 1},  {"ab", "???", 0},  {"aXbXc", "*b*c", 1},
        {"aXbXd", "*b*c", 0}, {"", "*", 1},       {"", "", 1},       {"a", "", 0},
        {"a\\", "a\\", 1},    {"abab", "*ab", 1}, {"x?", "x\\?", 1}, {"xy", "x\\?", 0},
    };
    for (const Case& c : patterns)
        EXPECT_EQ(c.expected, TextMatchPattern(c.text, c.pattern)) << c.text << " / " << c.pattern;
}

TEST_F(CritValue, NumberOperators)
{
    struct LongCase {
        int16_t op;
        const char *from, *to;
        int32_t value;
        short expected;
    } longs[] = {
        {CRITOP_BETWEEN, "", "100", -5, 1},   {CRITOP_BETWEEN, "", "100", 100, 1},
        {CRITOP_BETWEEN, "", "100", 101, 0},  {CRITOP_BETWEEN, "10", "", 2000000, 1},
        {CRITOP_OUTSIDE, "10", "20", 9, 1},   {CRITOP_OUTSIDE, "10", "20", 15, 0},
        {CRITOP_OUTSIDE, "", "20", -1000, 0}, {CRITOP_OUTSIDE, "", "20", 21, 1},
        {CRITOP_EQUAL, "", "", 0, 1},         {CRITOP_EQUAL, " +7x", "", 7, 1},
        {CRITOP_DIFFERENT, "7", "", 7, 0},    {CRITOP_GREATER, "5", "", 6, 1},
        {CRITOP_GREATER, "5", "", 5, 0},      {CRITOP_LESSEQ, "-3", "", -3, 1},
        {CRITOP_CONTAINS, "5", "", 5, 0},     {12, "5", "", 5, 0},
    };
    for (const LongCase& c : longs) {
        CRITTEST t = Ct(c.op, c.from, c.to);
        EXPECT_EQ(c.expected, CritTestLong(&t, c.value))
            << c.op << " " << c.from << ".." << c.to << " " << c.value;
    }

    // Short bounds are always read: an empty to text is 0.
    CRITTEST s = Ct(CRITOP_BETWEEN, "1", "");
    EXPECT_EQ(0, CritTestShort(&s, 1));
    s = Ct(CRITOP_BETWEEN, "-5", "");
    EXPECT_EQ(1, CritTestShort(&s, -1));
    EXPECT_EQ(0, CritTestShort(&s, 1));
    s = Ct(CRITOP_OUTSIDE, "1", "");
    EXPECT_EQ(1, CritTestShort(&s, 1));
    s = Ct(CRITOP_GREATEREQ, "-2", "");
    EXPECT_EQ(1, CritTestShort(&s, -2));
    EXPECT_EQ(0, CritTestShort(&s, -3));

    struct RealCase {
        int16_t op;
        const char *from, *to;
        double value;
        short expected;
    } reals[] = {
        {CRITOP_EQUAL, "10", "", 10.000001, 1},   {CRITOP_DIFFERENT, "10", "", 10.000001, 0},
        {CRITOP_BETWEEN, "1,5", "2", 1.5, 1},     {CRITOP_BETWEEN, "1,5", "2", 2.000001, 1},
        {CRITOP_BETWEEN, "1,5", "2", 2.1, 0},     {CRITOP_BETWEEN, "", "", -1e12, 1},
        {CRITOP_OUTSIDE, "", "2", 3.0, 1},        {CRITOP_OUTSIDE, "", "2", -3.0, 0},
        {CRITOP_GREATER, "0,1", "", 0.100001, 0}, {CRITOP_LESS, "0,1", "", 0.09, 1},
        {CRITOP_ENDS, "1", "", 1.0, 0},
    };
    for (const RealCase& c : reals) {
        CRITTEST t = Ct(c.op, c.from, c.to);
        EXPECT_EQ(c.expected, CritTestReal(&t, c.value))
            << c.op << " " << c.from << ".." << c.to << " " << c.value;
    }
}

TEST_F(CritValue, YesNoAndTimes)
{
    struct Case {
        int16_t op;
        const char* from;
        int16_t flag;
        short expected;
    } flags[] = {
        {CRITOP_EQUAL, "0", 1, 1},     {CRITOP_EQUAL, "0", 0, 0},     {CRITOP_EQUAL, "1", 0, 1},
        {CRITOP_EQUAL, "1", -1, 0},    {CRITOP_EQUAL, "2", 1, 0},     {CRITOP_EQUAL, "2", 0, 0},
        {CRITOP_DIFFERENT, "2", 1, 1}, {CRITOP_DIFFERENT, "2", 0, 1}, {CRITOP_BETWEEN, "0", 1, 0},
    };
    for (const Case& c : flags) {
        CRITTEST t = Ct(c.op, c.from);
        EXPECT_EQ(c.expected, CritTestBool(&t, c.flag)) << c.op << " " << c.from << " " << c.flag;
    }

    TIMEHMS eight{0, 0, 8}, late{1, 30, 17}, early{59, 59, 7}, half{0, 30, 8};
    CRITTEST t = Ct(CRITOP_BETWEEN, "8", "17:30");
    EXPECT_EQ(1, CritTestTime(&t, &eight));
    EXPECT_EQ(0, CritTestTime(&t, &late));
    EXPECT_EQ(0, CritTestTime(&t, &early));
    t = Ct(CRITOP_OUTSIDE, "8", "17:30");
    EXPECT_EQ(1, CritTestTime(&t, &late));
    t = Ct(CRITOP_BETWEEN, "", "");
    EXPECT_EQ(1, CritTestTime(&t, &late));
    t = Ct(CRITOP_EQUAL, "8:30");
    EXPECT_EQ(1, CritTestTime(&t, &half));
    t = Ct(CRITOP_LESS, "x");
    EXPECT_EQ(0, CritTestTime(&t, &eight)) << "an unreadable text is 0:00:00";
}

TEST_F(CritValue, DateOperandsAreCompletedAndAnInvalidOneRefusesEverything)
{
    // Today is 14 March 2026.
    struct Case {
        int16_t op;
        const char *from, *to;
        PACKEDDATE value;
        short expected;
    } dates[] = {
        {CRITOP_BETWEEN, "010199", "", DateMake(1, 1, 1999), 1},
        {CRITOP_BETWEEN, "010199", "", DateMake(31, 12, 2027), 1},
        {CRITOP_BETWEEN, "010199", "", DateMake(31, 12, 1998), 0},
        {CRITOP_BETWEEN, "ABCDEF", "", DateMake(1, 1, 2000), 0},
        {CRITOP_OUTSIDE, "ABCDEF", "", DateMake(1, 1, 2000), 0},
        {CRITOP_DIFFERENT, "000426", "", DateMake(1, 1, 2000), 0},
        {CRITOP_BETWEEN, "0101", "", DateMake(1, 1, 1950), 1}, // shorter than "jjmmaa": no bound
        {CRITOP_EQUAL, "jjmmaa", "", DateMake(14, 3, 2026), 1},
        {CRITOP_BETWEEN, "01mmaa", "jjmmaa", DateMake(15, 3, 2026), 0},
        {CRITOP_OUTSIDE, "01mmaa", "jjmmaa", DateMake(28, 2, 2026), 1},
        {CRITOP_OUTSIDE, "010126", "", DateMake(1, 1, 2026), 0},
        {CRITOP_GREATER, "3102aa", "", DateMake(1, 3, 2026), 1}, // 28 February
        {CRITOP_LESSEQ, "", "", DateMake(1, 3, 2026), 0},        // against no date
        {CRITOP_CONTAINS, "", "", DateMake(1, 3, 2026), 0},
        {12, "", "", DateMake(1, 3, 2026), 0},
    };
    for (const Case& c : dates) {
        CRITTEST t = Ct(c.op, c.from, c.to);
        EXPECT_EQ(c.expected, CritTestDate(&t, c.value)) << c.op << " " << c.from << ".." << c.to;
    }
    CRITTEST t = Ct(CRITOP_BETWEEN, "0101aaaa", "jjmmaaaa");
    EXPECT_EQ(1, CritTestLongDate(&t, LDateMake(14, 3, 2026)));
    EXPECT_EQ(0, CritTestLongDate(&t, LDateMake(15, 3, 2026)));
    EXPECT_EQ(0, CritTestLongDate(&t, LDateMake(31, 12, 2025)));
    t = Ct(CRITOP_GREATEREQ, "01011850");
    EXPECT_EQ(1, CritTestLongDate(&t, LDateMake(1, 1, 1850)));
    t = Ct(CRITOP_EQUAL, "29021900");
    EXPECT_EQ(1, CritTestLongDate(&t, LDateMake(28, 2, 1900))) << "cut to the 28th";
}

} // namespace
