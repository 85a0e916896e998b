// Text operations and short lists: tables of cases, and the copy names made
// in a folder of the test's own.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "bizutil/codechars.h"
#include "bizutil/shortlist.h"
#include "bizutil/textops.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "recordtest.h"

namespace {

std::string Incremented(const char* text)
{
    char buffer[32] = {};
    std::strcpy(buffer, text);
    IncrementTrailingNumber(buffer);
    return buffer;
}

TEST(TextOps, TrailingNumbersGoUpWithTheirCarry)
{
    const struct {
        const char *text, *expected;
    } cases[] = {{"ABC9", "ABC10"}, {"ABC", "ABC1"},  {"A12", "A13"}, {"999", "1000"},
                 {"", "1"},         {"X-09", "X-10"}, {"7", "8"},     {"A99B", "A99B1"}};
    for (const auto& c : cases) EXPECT_EQ(Incremented(c.text), c.expected) << c.text;
}

TEST(TextOps, LineBreaksAreAddedOnlyWhileTheBufferHoldsThem)
{
    char text[16] = "a\rb\r";
    StrRemoveCR(text, sizeof text);
    EXPECT_STREQ(text, "a\r\nb\r\n");
    // A carriage return at the end of a full buffer: nothing changes.
    char full[4] = "ab\r";
    StrRemoveCR(full, sizeof full);
    EXPECT_STREQ(full, "ab\r");
    char lf[16] = "a\n\nb\n";
    StrRemoveLF(lf);
    EXPECT_STREQ(lf, "ab");
}

TEST(TextOps, SubTextsTrimsAndSingleLines)
{
    char out[300];
    StrMid("ABCDEF", 2, 3, out);
    EXPECT_STREQ(out, "CDE");
    StrMid("ABCDEF", 4, 9, out);
    EXPECT_STREQ(out, "EF");
    StrMid("ABC", 3, 2, out);
    EXPECT_STREQ(out, "");
    StrCopyN(out, "ABCDEF", 4);
    EXPECT_STREQ(out, "ABCD");
    char t[16] = "  ab  ";
    TrimLeftSpaces(t);
    EXPECT_STREQ(t, "ab  ");
    TrimRightSpaces(t);
    EXPECT_STREQ(t, "ab");
    const std::string longText = "l1\r\nl2" + std::string(300, 'x');
    CopySingleLine(out, longText.c_str());
    EXPECT_EQ(std::strlen(out), size_t(kSingleLineLength));
    EXPECT_EQ(std::string(out, 6), "l1  l2");
}

TEST(TextOps, ParenNumberEndings)
{
    const struct {
        const char* text;
        bool ends;
        int position;
    } cases[] = {{"Copie (12)", true, 6},  {"Copie ()", true, 6},   {"()", false, 0},
                 {"Copie (1a)", false, 0}, {"Copie 12)", false, 0}, {"a(3)", true, 1}};
    for (const auto& c : cases) {
        int position = -1;
        EXPECT_EQ(EndsWithParenNumber(c.text, &position), c.ends) << c.text;
        if (c.ends) {
            EXPECT_EQ(position, c.position) << c.text;
        }
    }
}

TEST(CodeChars, ShownCharactersAreFound)
{
    EXPECT_EQ(HasShownCodeChars("FA\x8D"), 1);
    EXPECT_EQ(HasShownCodeChars("FA\x1B"), 0);
    EXPECT_EQ(HasShownCodeChars(""), 0);
}

TEST(ShortLists, TextsAreParsedOrRefused)
{
    const struct {
        const char* text;
        short ok;
        short values[6];
    } cases[] = {{"5,10,31", 1, {5, 10, 31}},
                 {"", 1, {}},
                 {"1,2,3,4,5,6", 1, {1, 2, 3, 4, 5, 6}},
                 {"1,2,3,4,5,6,7", 0, {}},
                 {"5,,10", 0, {}},
                 {",5", 0, {}},
                 {"0", 0, {}},
                 {"32", 0, {}},
                 {"123", 0, {}},
                 {"5;10", 0, {}},
                 {"5, 10", 0, {}},
                 {"05", 1, {5}},
                 {"5,", 0, {}}};
    for (const auto& c : cases) {
        short values[6] = {9, 9, 9, 9, 9, 9};
        EXPECT_EQ(ParseShortList(c.text, values), c.ok) << c.text;
        if (!c.ok) continue;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], c.values[i]) << c.text << " " << i;
    }
    // Validated only, a final comma passes.
    EXPECT_EQ(ParseShortList("5,", nullptr), 1);
    EXPECT_EQ(ParseShortList("5,,", nullptr), 0);
}

TEST(ShortLists, FormatStopsAtTheFirstZero)
{
    char out[kShortListTextSize];
    const short some[6] = {5, 10, 31, 0, 7, 0};
    FormatShortList(some, out);
    EXPECT_STREQ(out, "5,10,31");
    const short none[6] = {};
    FormatShortList(none, out);
    EXPECT_STREQ(out, "");
    const short full[6] = {25, 26, 27, 28, 29, 30};
    FormatShortList(full, out);
    EXPECT_STREQ(out, "25,26,27,28,29,30");
}

class CopyNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(vxmodeltest::ResourceModule(), nullptr);
        ResModuleListInit();
        ResModuleAdd(vxmodeltest::ResourceModule());
        folder_ = vxmodeltest::ExeFolder() + "\\copynames_work";
        CreateDirectoryA(folder_.c_str(), nullptr);
        char suffix[kResTextSize];
        ResGetString(kCopyNameSuffixText, suffix);
        suffix_ = suffix;
    }
    void TearDown() override { ResModuleRemove(vxmodeltest::ResourceModule()); }
    void Touch(const std::string& name)
    {
        HANDLE h = CreateFileA((folder_ + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
        made_.push_back(folder_ + "\\" + name);
    }
    std::string Copy(const std::string& name)
    {
        char out[MAX_PATH] = {};
        MakeUniqueCopyName((folder_ + "\\" + name).c_str(), out);
        const char* slash = std::strrchr(out, '\\');
        return slash ? slash + 1 : out;
    }
    ~CopyNames() override
    {
        for (const std::string& p : made_) DeleteFileA(p.c_str());
    }
    std::string folder_, suffix_;
    std::vector<std::string> made_;
};

TEST_F(CopyNames, ATakenNameTriesTheNextNumberUntilOneIsFree)
{
    // The wording ends with the copy's number 1.
    ASSERT_FALSE(suffix_.empty());
    ASSERT_EQ(suffix_.back(), '1');
    Touch("Tarif.mod");
    EXPECT_EQ(Copy("Tarif.mod"), "Tarif" + suffix_);
    Touch("Tarif" + suffix_);
    std::string second = "Tarif" + suffix_;
    second.back() = '2';
    EXPECT_EQ(Copy("Tarif.mod"), second);
    Touch(second);
    std::string third = second;
    third.back() = '3';
    EXPECT_EQ(Copy("Tarif.mod"), third);
}

} // namespace
