// The user preferences in the registry: the defaults of a first start, the
// values read back as they were written, texts that are not numbers.
#include <string>

#include <gtest/gtest.h>

#include "gxtk/base/ressearch.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/menumodel.h"
#include "recordtest.h"
#include "tradeshell/prefs.h"
#include "tradestate/userprefs.h"

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(vxmodeltest::ResourceModule());
        ASSERT_EQ(ResModuleListInit(), 0);
        ASSERT_EQ(ResModuleAdd(GetModuleHandleA(nullptr)), 0);
        ASSERT_EQ(ResModuleAdd(vxmodeltest::ResourceModule()), 0);
        char program[kResTextSize + 1] = {}, prefs[kResTextSize + 1] = {};
        key = std::string(ResGetString(IDS_PROGRAMKEYTEXT, program)) + ResGetString(IDS_PREFKEY, prefs);
        ASSERT_FALSE(key.empty());
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
        ResModuleListFree();
    }
    void Put(unsigned short name, const char* value)
    {
        char text[kResTextSize + 1] = {};
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(k, ResGetString(name, text), 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       static_cast<DWORD>(strlen(value) + 1));
        RegCloseKey(k);
    }
    std::string key;
};

TEST_F(Preferences, AFirstStartTakesTheDefaults)
{
    PrefLoadAll();
    EXPECT_EQ(UserPrefs.assistedMode, 1);
    EXPECT_EQ(UserPrefs.pollingInterval, 5);
    EXPECT_EQ(UserPrefs.secondService, 0);
    EXPECT_EQ(SettingsGetStoreMode(), 0);
    EXPECT_EQ(UserPrefs.prepPrinterSetup, nullptr);
}

TEST_F(Preferences, SavedValuesComeBackAndTextsThatAreNotNumbersReadZero)
{
    PrefLoadAll();
    UserPrefs.pollingInterval = 12;
    UserPrefs.deleteConfirmation = 2;
    UserPrefs.secondService = 3;
    strcpy(UserPrefs.freeText, "Remarque libre");
    strcpy(UserPrefs.cialLoginName, "Marie");
    PrefSaveAll();
    ResetUserPrefs();
    PrefLoadAll();
    EXPECT_EQ(UserPrefs.pollingInterval, 12);
    EXPECT_EQ(UserPrefs.deleteConfirmation, 2);
    EXPECT_EQ(UserPrefs.secondService, 3);
    EXPECT_STREQ(UserPrefs.freeText, "Remarque libre");
    EXPECT_STREQ(UserPrefs.cialLoginName, "Marie");
    EXPECT_EQ(SettingsGetStoreMode(), 0); // as it was written

    // The key there without the value: store 1.
    char name[kResTextSize + 1] = {};
    RegDeleteKeyValueA(HKEY_CURRENT_USER, key.c_str(), ResGetString(5797, name));

    Put(5758, "deux");
    Put(5784, "0"); // a second service of 0 reads as 1
    PrefLoadAll();
    EXPECT_EQ(UserPrefs.deleteConfirmation, 0);
    EXPECT_EQ(UserPrefs.secondService, 1);
    EXPECT_EQ(SettingsGetStoreMode(), 1);
}

TEST_F(Preferences, DocumentKindsHaveTheirSlots)
{
    const struct {
        short domain, kind, slot;
    } cases[] = {{0, 0, 0},  {0, 6, 6},  {0, 7, 22}, {0, 8, 23}, {0, 9, 7},  {1, 0, 8},
                 {1, 5, 13}, {1, 6, 24}, {1, 7, 25}, {1, 8, 14}, {2, 0, 15}, {2, 6, 21},
                 {4, 0, 26}, {4, 5, 31}, {3, 0, -1}, {0, 10, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(PrefKindSlot(c.domain, c.kind), c.slot) << c.domain << " " << c.kind;
}

} // namespace
