// What a companion program is given: the login text built from the
// accounting user of the preferences, and the program named by a code's
// string.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "companytest.h"
#include "cpta/f_protcpta.h"
#include "tradeshell/companion.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/vodexintf.h"

namespace {

TEST(CompanionLoginText, BothPartsQuotedAndAQuoteRefused)
{
    const struct {
        const char *name, *password, *text;
    } cases[] = {
        {"Marie", "abc", "\"/UMarie\" \"/Pabc\""},
        {"Jean Paul", "12 4", "\"/UJean Paul\" \"/P12 4\""}, // blanks stay inside the quotes
        {"Marie", "", "\"/UMarie\" \"/P\""},
        {"Marie", nullptr, "\"/UMarie\" \"/P\""},
        // A quote would end the argument and add one of its own.
        {"Ma\"rie", "abc", ""},
        {"Marie", "a\" /X \"b", ""},
        {nullptr, "abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanionLoginText(c.name, c.password), c.text) << (c.name ? c.name : "(none)");
}

TEST(CompanionExtension, TheTextAfterTheLastDot)
{
    const struct {
        const char *text, *extension;
    } cases[] = {
        {"Comptabilite.qcx", "qcx"},
        {"C:\\Programmes\\Compta.v2\\Societe.qcx", "qcx"},
        {"Moyens de paiement.qbq", "qbq"},
        {"sans extension", ""},
        {"fin.", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompanionExtension(c.text), c.extension) << (c.text ? c.text : "(none)");
}

TEST(CompanionCommands, EachCommandHasItsCode)
{
    EXPECT_EQ(CompanionCodeOfCommand(34069), CompanionCode('K', 'O', 'T', 'R'));
    EXPECT_EQ(CompanionCodeOfCommand(34074), CompanionCode('Q', 'E', 'L', 'T'));
    EXPECT_EQ(CompanionCodeOfCommand(34075), CompanionCode('G', 'R', 'U', 'X'));
    EXPECT_EQ(CompanionCodeOfCommand(34077), 0u);
    EXPECT_FALSE(CompanionInstalled(CompanionCode('A', 'B', 'C', 'D'))) << "an unknown code";
}

class AccountingLogin : public tradestatetest::COMPANYTEST {
protected:
    AccountingLogin() : COMPANYTEST("tradeshell_work", "companion") {}
    void AddUser(const char* name, const char* password)
    {
        CPTA::CFPROTCPTA user(&Cpta());
        std::memcpy(static_cast<char*>(user.GetImage()) + CPTA::CFPROTCPTA::Off::PR_Nom, name,
                    std::strlen(name));
        std::memcpy(static_cast<char*>(user.GetImage()) + CPTA::CFPROTCPTA::Off::PR_Pwd, password,
                    std::strlen(password));
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, CPTA::CFPROTCPTA::FILE_NUMBER, user.GetImage()),
                  0);
    }
    void TearDown() override
    {
        ResetUserPrefs();
        COMPANYTEST::TearDown();
    }
};

TEST_F(AccountingLogin, TheUserOfThePreferencesWithHisPassword)
{
    AddUser("Marie", "abc");
    AddUser("Marius", "xyz");
    const struct {
        const char *preference, *text;
    } cases[] = {
        {"Marie", "\"/UMarie\" \"/Pabc\""},
        {"Marius", "\"/UMarius\" \"/Pxyz\""},
        {"Mar", ""}, // the key read is exact, not a prefix
        {"Paul", ""},
        {"", ""}, // no accounting user set: nothing read
    };
    for (const auto& c : cases) {
        std::strcpy(UserPrefs.cptaLoginName, c.preference);
        EXPECT_EQ(CompanionLogin(), c.text) << c.preference;
    }
}

} // namespace
