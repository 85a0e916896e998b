// What the bound and replacement edits of a search let through.
#include <string>

#include <gtest/gtest.h>

#include "gxtk/db/search/search.h"

namespace {

// The characters of text that pass, each typed alone.
std::string Passing(uint32_t flags, int16_t op, const std::string& text)
{
    std::string out;
    for (char c : text)
        if (SearchCheckBoundChar(flags, op, &c) == 0) out += c;
    return out;
}

std::string PassingReplace(uint32_t flags, int16_t mode, const std::string& text)
{
    std::string out;
    for (char c : text)
        if (SearchCheckReplaceChar(flags, mode, &c) == 0) out += c;
    return out;
}

const std::string kTyped = "aZ9*;?\\~ -";

} // namespace

TEST(BoundEntry, LettersOnlyFieldByOperator)
{
    struct Case {
        int16_t op;
        const char* passing;
    } cases[] = {
        {CRITOP_CONTAINS, "aZ9;\\~ -"}, // any character; of the specials ";" and "\" only
        {CRITOP_BEGINS, "aZ*;?\\"},     // letters and the four specials
        {CRITOP_EQUAL, "aZ*;?\\"},      {CRITOP_BETWEEN, "aZ"}, // no special character
        {CRITOP_GREATER, "aZ"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.passing, Passing(SEARCHFLAG_LETTERS, k.op, kTyped)) << k.op;
    EXPECT_EQ("aZ9*;?\\", Passing(SEARCHFLAG_ALNUM, CRITOP_BEGINS, kTyped));
    EXPECT_EQ("aZ9*;?\\~ -", Passing(0, CRITOP_BETWEEN, kTyped)) << "no rule: everything";
}

TEST(BoundEntry, CaseRulesChangeTheCharacter)
{
    char c = 'b';
    EXPECT_EQ(0, SearchCheckBoundChar(SEARCHFLAG_DIGITCODE, CRITOP_BEGINS, &c));
    EXPECT_EQ('B', c) << "a code takes capitals";
    c = ' ';
    EXPECT_EQ(0, SearchCheckBoundChar(SEARCHFLAG_CODE, CRITOP_CONTAINS, &c));
    EXPECT_EQ('_', c);
    c = 'Q';
    EXPECT_EQ(0, SearchCheckBoundChar(SEARCHFLAG_SMALL, CRITOP_EQUAL, &c));
    EXPECT_EQ('q', c);
    EXPECT_EQ("9jma", Passing(SEARCHFLAG_PACKEDDATE, CRITOP_EQUAL, "9jmax*"));
}

TEST(BoundEntry, WholeTexts)
{
    EXPECT_EQ(0, SearchCheckBoundText(SEARCHFLAG_DIGITCODE, CRITOP_EQUAL, "123AB;456"));
    EXPECT_EQ(1, SearchCheckBoundText(SEARCHFLAG_DIGITCODE, CRITOP_EQUAL, "12A"));
    EXPECT_EQ(0, SearchCheckBoundText(SEARCHFLAG_DIGITCODE, CRITOP_EQUAL, "1*"));
    EXPECT_EQ(0, SearchCheckBoundText(SEARCHFLAG_DIGITCODE, CRITOP_CONTAINS, "xx"));
    EXPECT_EQ(0, SearchCheckBoundText(SEARCHFLAG_PACKEDDATE, CRITOP_EQUAL, "jj0326"));
    EXPECT_EQ(1, SearchCheckBoundText(SEARCHFLAG_PACKEDDATE, CRITOP_EQUAL, "3202"));

    EXPECT_EQ(0, SearchCheckDateBounds(SEARCHFLAG_PACKEDDATE, "jj0326", "010126"))
        << "a bound with letters is not compared";
    EXPECT_EQ(1, SearchCheckDateBounds(SEARCHFLAG_PACKEDDATE, "020326", "010326"));
    EXPECT_EQ(1, SearchCheckDateBounds(SEARCHFLAG_PACKEDDATE, "0103", ""));
    EXPECT_EQ(0, SearchCheckDateBounds(SEARCHFLAG_LONGDATE, "01032026", "02032026"));
}

TEST(ReplaceEntry, StarsInPartsOnlyAndTheEmptyMarkerAlone)
{
    EXPECT_EQ("aZ~", PassingReplace(SEARCHFLAG_LETTERS, SEARCH_REPLACE_WHOLE, kTyped));
    EXPECT_EQ("aZ*\\~", PassingReplace(SEARCHFLAG_LETTERS, SEARCH_REPLACE_PART, kTyped));
    EXPECT_EQ(0, SearchCheckReplaceText(0, SEARCH_REPLACE_WHOLE, "~"));
    EXPECT_EQ(1, SearchCheckReplaceText(0, SEARCH_REPLACE_WHOLE, "A~"));
    EXPECT_EQ(1, SearchCheckReplaceText(SEARCHFLAG_DIGITCODE, SEARCH_REPLACE_WHOLE, "12*"));
    EXPECT_EQ(0, SearchCheckReplaceText(SEARCHFLAG_DIGITCODE, SEARCH_REPLACE_PART, "12*"));
    EXPECT_EQ(0, SearchCheckReplaceText(SEARCHFLAG_DIGITCODE, SEARCH_REPLACE_WHOLE, "123X"));
}
