// The rules' shared conventions: the three forms of refusal with the texts
// of the application's message tables, the setters' value tests, the
// duplicate-name test, and the resource module's lists the rules read.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cialrules/rulesupport.h"
#include "gxtk/base/restext.h"
#include "rules_test_util.h"

using namespace rulestest;
using namespace CialRules;

namespace {

TEST_F(RULESTEST, EachRefusalFormCarriesItsCodeFieldAndText)
{
    RAISED field = RaisedBy([] { Refuse(FIELD, 0x0850); });
    EXPECT_EQ(field.code, GXCore::VXERR_COHER);
    EXPECT_EQ(field.cls, GXCore::FAILCLASS_FIELD);
    EXPECT_EQ(field.field, 0x0850);
    EXPECT_EQ(field.text, "");

    RAISED fieldMsg = RaisedBy([] { Refuse(FIELDMSG, 0x0850); });
    EXPECT_EQ(fieldMsg.code, GXCore::VXERR_COHER);
    EXPECT_EQ(fieldMsg.cls, GXCore::FAILCLASS_FIELD);
    EXPECT_EQ(fieldMsg.field, 0x0850);
    EXPECT_EQ(fieldMsg.text, FieldText());

    RAISED plain = RaisedBy([] { Refuse(PLAIN, 0x0850); });
    EXPECT_EQ(plain.code, GXCore::VXERR_COHER);
    EXPECT_EQ(plain.cls, GXCore::FAILCLASS_COHER);
    EXPECT_EQ(plain.field, 0);
    EXPECT_EQ(plain.text, FieldText());
}

TEST_F(RULESTEST, BusinessCodesTakeTheirTablesTextWithTheArguments)
{
    struct CASE {
        short code;
        bool cpta;
        const char* text;
    };
    const CASE cases[] = {
        {CIALMSG_RESSOURCEUSED, false, "La ressource ARG est utilisée par une opération de l'article ARG !"},
        {CIALMSG_NOCOMPTET, false, "Le compte tiers ARG n'existe pas !"},
        {CIALMSG_NOCOMPTEG, false, "Le compte général ARG n'existe pas !"},
        {CIALMSG_NOSECTION, false, "La section analytique ARG n'existe pas !"},
        {CIALMSG_DUPNAME, false, "L'intitulé ARG existe déjà !"},
        {CIALMSG_NODEPOT, false, "Ce dépôt n'existe pas !"},
        {CIALMSG_NOARTICLE, false, "L'article ARG n'existe pas !"},
        {CIALMSG_NOCENTRAL, false, "La ressource de regroupement ARG n'existe pas !"},
        {CPTAMSG_NOJOURNAL, true, "Le journal ARG n'existe pas !"},
    };
    for (const CASE& c : cases) {
        RAISED r = c.cpta ? RaisedBy([&] { FailCptaRule(c.code, "ARG", "ARG"); })
                          : RaisedBy([&] { FailRule(c.code, "ARG", "ARG"); });
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.cls, GXCore::FAILCLASS_COHER) << c.code;
        EXPECT_EQ(r.text, Ansi(c.text)) << c.code;
    }
}

TEST(SetterTests, EachTestAcceptsAndRefusesAtItsBounds)
{
    struct CASE {
        const char* what;
        std::function<void()> call;
        bool refused;
    };
    const CASE cases[] = {
        {"range low", [] { CheckRange(1, 1, 32, FIELD, 1); }, false},
        {"range high", [] { CheckRange(32, 1, 32, FIELD, 1); }, false},
        {"range below", [] { CheckRange(0, 1, 32, FIELD, 1); }, true},
        {"range above", [] { CheckRange(33, 1, 32, FIELD, 1); }, true},
        {"length at max", [] { CheckMaxLength("12345", 5, FIELD, 1); }, false},
        {"length over", [] { CheckMaxLength("123456", 5, FIELD, 1); }, true},
        {"code empty", [] { CheckCodeRef("", 18, FIELD, 1); }, false},
        {"code chars", [] { CheckCodeRef("AB%+/$.-_09", 18, FIELD, 1); }, false},
        {"code star", [] { CheckCodeRef("AB*", 18, FIELD, 1); }, true},
        {"code lower", [] { CheckCodeRef("Ab", 18, FIELD, 1); }, true},
        {"code too long", [] { CheckCodeRef("ABCDEFGHIJKLMNOPQRS", 18, FIELD, 1); }, true},
        {"alnum", [] { CheckAlnumText("AB12", 4, FIELD, 1); }, false},
        {"alnum space", [] { CheckAlnumText("AB 1", 13, FIELD, 1); }, true},
        {"alnum too long", [] { CheckAlnumText("AB123", 4, FIELD, 1); }, true},
        {"account empty", [] { CheckAccountForm("", FIELD, 1); }, false},
        {"account 411CLI", [] { CheckAccountForm("411CLI", FIELD, 1); }, false},
        {"account 41A", [] { CheckAccountForm("41A", FIELD, 1); }, true},
        {"account lower", [] { CheckAccountForm("411cli", FIELD, 1); }, true},
        {"account hyphen", [] { CheckAccountForm("4110-X", FIELD, 1); }, true},
        {"date or zero, 0", [] { CheckDate(0, true, FIELD, 1); }, false},
        {"date, 0", [] { CheckDate(0, false, FIELD, 1); }, true},
        {"date 29 Feb 2024", [] { CheckDate((124 << 9) | (2 << 5) | 29, false, FIELD, 1); }, false},
        {"date 29 Feb 2026", [] { CheckDate((126 << 9) | (2 << 5) | 29, true, FIELD, 1); }, true},
        {"date month 13", [] { CheckDate((126 << 9) | (13 << 5) | 1, true, FIELD, 1); }, true},
        {"not zero", [] { CheckNotZero(-1, FIELD, 1); }, false},
        {"zero", [] { CheckNotZero(0, FIELD, 1); }, true},
        {"non-empty", [] { CheckNonEmpty(" ", FIELD, 1); }, false},
        {"empty", [] { CheckNonEmpty("", FIELD, 1); }, true},
    };
    for (const CASE& c : cases) {
        RAISED r = RaisedBy(c.call);
        EXPECT_EQ(r.code != 0, c.refused) << c.what;
        if (c.refused) {
            EXPECT_TRUE(RefusedOn(r, 1)) << c.what;
        }
    }
}

TEST_F(RULESTEST, DuplicateNamesAreByteForByteAndTheLowestEntryIsReported)
{
    auto check = [](std::vector<const char*> names) {
        return RaisedBy([&] { CheckUniqueNames(int(names.size()), [&](int i) { return names[i]; }); });
    };
    EXPECT_EQ(check({"", "", "Kg", "KG"}).code, 0);
    RAISED r = check({"A", "Pièce", "B", "Pièce", "A"});
    EXPECT_EQ(r.code, CIALMSG_DUPNAME);
    EXPECT_EQ(r.text, Ansi("L'intitulé A existe déjà !"));
}

TEST_F(RULESTEST, TariffCategoryCodesAreAAndTheCategoryOnTwoDigits)
{
    char text[kResTextSize];
    for (unsigned short n = 1; n <= 32; ++n) {
        char expected[8];
        wsprintfA(expected, "a%02d", n);
        EXPECT_STREQ(ResGetIndString(nullptr, 4090, n, text), expected);
    }
    EXPECT_STREQ(ResGetIndString(nullptr, 4090, 33, text), "");
}

} // namespace
