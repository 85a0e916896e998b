#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxtk/base/ressearch.h"

using namespace GXCore;

namespace {

// The list with the test program first and the stand-in language module
// after it, as a program has them after its start.
class ResSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        program = GetModuleHandleA(nullptr);
        lang = LoadLibraryA("gxtest_langres.dll");
        ASSERT_NE(lang, nullptr);
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(program), 0);
        ASSERT_EQ(ResModuleAdd(lang), 0);
    }
    void TearDown() override
    {
        ResModuleListFree();
        if (lang) FreeLibrary(lang);
    }
    // The caption of a classic dialog template: after style, extended
    // style, item count, x, y, cx, cy, and empty menu and class.
    static std::string Caption(HGLOBAL res)
    {
        auto* w = static_cast<const WCHAR*>(LockResource(res));
        const WCHAR* caption = reinterpret_cast<const WCHAR*>(reinterpret_cast<const char*>(w) + 18) + 2;
        char out[128];
        WideCharToMultiByte(1252, 0, caption, -1, out, sizeof out, nullptr, nullptr);
        return out;
    }
    static std::string Text(HINSTANCE module, UINT id)
    {
        char buf[256] = "";
        LoadStringA(module, id, buf, sizeof buf);
        return buf;
    }
    HINSTANCE program = nullptr;
    HINSTANCE lang = nullptr;
};

} // namespace

TEST_F(ResSearchTest, TheModuleAddedLastWins)
{
    HINSTANCE found = nullptr;
    HGLOBAL handle = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(ResSearch(RT_DIALOG, 9100, &found, &handle, &size));
    EXPECT_EQ(found, lang);
    EXPECT_GT(size, 18u);
    EXPECT_EQ(Caption(handle), "Mod\xE8le du module de langue");
    // The program's own copy is still reached by naming the program.
    EXPECT_EQ(Caption(ResLoad(program, RT_DIALOG, 9100)), "Mod\xE8le du programme");
    EXPECT_EQ(Caption(ResLoadSearched(RT_DIALOG, 9104)), "Seulement dans le programme");
    EXPECT_EQ(ResFindModule(RT_DIALOG, 9104), program);
}

TEST_F(ResSearchTest, AnEmptyStringLetsTheSearchGoOn)
{
    struct Case {
        UINT id;
        bool inLang;
        std::string text;
    } cases[] = {
        {9101, true, "Texte du module de langue"},
        {9102, false, "Texte du programme sous un texte vide"},
        {9103, true, "Seulement dans le module de langue"},
        {9104, false, "Seulement dans le programme"},
    };
    for (const Case& c : cases) {
        HINSTANCE module = ResFindModule(RT_STRING, c.id);
        EXPECT_EQ(module, c.inLang ? lang : program) << c.id;
        EXPECT_EQ(Text(module, c.id), c.text);
    }
    EXPECT_EQ(ResFindModule(RT_STRING, 9199), nullptr);
    EXPECT_FALSE(ResFindInModule(lang, RT_STRING, 9102, nullptr, nullptr, nullptr));
}

TEST_F(ResSearchTest, MissingResourcesGiveNullAndFalse)
{
    DWORD size = 123;
    EXPECT_EQ(ResLoadSearchedEx(RT_DIALOG, 9199, &size), nullptr);
    EXPECT_EQ(ResLoad(lang, RT_DIALOG, 9104), nullptr);
    EXPECT_FALSE(ResSearch(RT_MENU, 9100, nullptr, nullptr, nullptr));
}

TEST_F(ResSearchTest, RemovingGoesBackToTheProgramsCopy)
{
    EXPECT_EQ(ResModuleRemove(lang), 0);
    EXPECT_EQ(ResFindModule(RT_DIALOG, 9100), program);
    EXPECT_EQ(ResFindModule(RT_STRING, 9101), program);
    EXPECT_EQ(ResFindModule(RT_STRING, 9103), nullptr);
    // Removing a module that is not there changes nothing.
    EXPECT_EQ(ResModuleRemove(lang), GXERR_NOMEMORY);
    EXPECT_EQ(ResFindModule(RT_DIALOG, 9100), program);
}

TEST(ResSearchEmpty, EverySearchFailsBeforeTheProgramIsAdded)
{
    ASSERT_EQ(ResModuleListInit(), 0);
    EXPECT_EQ(ResFindModule(RT_DIALOG, 9100), nullptr);
    EXPECT_EQ(ResFindModule(RT_STRING, 9101), nullptr);
    EXPECT_EQ(ResModuleRemove(GetModuleHandleA(nullptr)), GXERR_NOMEMORY);
    ResModuleListFree();
    EXPECT_EQ(ResFindModule(RT_DIALOG, 9100), nullptr);
    EXPECT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), GXERR_HANDLE);
}
