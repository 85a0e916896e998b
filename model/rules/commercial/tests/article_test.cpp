// Items: what ValidFields refuses before anything is locked, the references
// a new item must respect, what an update tests again, the setters, and
// that every refusal leaves the file and the locks as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artenumref.h"
#include "cialrules/f_articleappl.h"
#include "cialrules/p_gammeappl.h"
#include "cialrules/p_preferencesappl.h"
#include "gxtk/text/dates.h"
#include "itembase_test_util.h"

using namespace rulestest;

namespace {

using A = CFARTICLEAPPL;

class Items : public ITEMBASE {
protected:
    void SetUp() override
    {
        ITEMBASE::SetUp();
        if (HasFatalFailure()) return;
        AddFamille("FAM");
        AddFamille("TOTAL", 1);
        auto& gammes = Vrac<CPGAMMEAPPL>();
        gammes.SetG_Intitule(0, "Couleur");
        gammes.SetG_Type(0, 0);
        gammes.SetG_Intitule(1, "Quantités");
        gammes.SetG_Type(1, 1);
        gammes.Write();
        AddArticle("EXIST", [](CIAL::CFARTICLE& a) {
            a.SetAR_Raccourci("RAC1");
            a.SetAR_CodeBarre("111");
        });
        CIAL::CFARTENUMREF combination(&db);
        combination.SetAR_Ref("EXIST");
        combination.SetAG_No1(1);
        combination.SetAE_CodeBarre("222");
        combination.Write();
    }
    // A new item through the rules, with the fields the case sets.
    RAISED WriteItem(const std::function<void(A&)>& set)
    {
        A a(&db);
        a.Initialize();
        a.SetAR_Ref("NEW");
        a.SetAR_Design("Nouvel article");
        a.SetFA_CodeFamille("FAM");
        set(a);
        return RaisedBy([&] { a.Write(); });
    }
};

TEST_F(Items, ValidFieldsRefusesInconsistentFieldsBeforeAnyReferenceIsRead)
{
    struct CASE {
        const char* what;
        std::function<void(A&)> set;
        unsigned short field;
    };
    // The family is missing in every case: a field refusal shows that
    // ValidFields ran before the reference checks.
    const CASE cases[] = {
        {"second range without a first", [](A& a) { a.SetAR_Gamme2(1); }, A::Id::AR_Gamme2},
        {"substitute of itself", [](A& a) { a.SetAR_Substitut("NEW"); }, A::Id::AR_Substitut},
        {"ranges and packaging",
         [](A& a) {
             a.SetAR_Gamme1(1);
             a.SetAR_Condition(1);
         },
         A::Id::AR_Condition},
        {"ranges tracked by serial number",
         [](A& a) {
             a.SetAR_Gamme1(1);
             a.SetAR_SuiviStock(1);
         },
         A::Id::AR_SuiviStock},
        {"packaging tracked by lot",
         [](A& a) {
             a.SetAR_Condition(2);
             a.SetAR_SuiviStock(5);
         },
         A::Id::AR_SuiviStock},
        {"bill of materials of kind 2 with stock",
         [](A& a) {
             a.SetAR_Nomencl(2);
             a.SetAR_SuiviStock(2);
         },
         A::Id::AR_SuiviStock},
        {"ranges and a substitute",
         [](A& a) {
             a.SetAR_Gamme1(1);
             a.SetAR_Substitut("EXIST");
         },
         A::Id::AR_Substitut},
        {"ranges sold on debit",
         [](A& a) {
             a.SetAR_Gamme1(1);
             a.SetAR_VteDebit(1);
         },
         A::Id::AR_VteDebit},
    };
    const std::string familyShared = "LockFile " + std::to_string(CIAL::CFFAMILLE::FILE_NUMBER) + " 0;";
    for (const CASE& c : cases) {
        ResetJournal();
        RAISED r = WriteItem([&](A& a) {
            a.SetFA_CodeFamille("NOFAM");
            c.set(a);
        });
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
        EXPECT_EQ(r.text, "") << c.what;
        EXPECT_EQ(Journal().find(familyShared), std::string::npos) << c.what << ": a hook ran";
        ExpectLocksReleased(c.what);
    }
    EXPECT_EQ(Count(A::FILE_NUMBER), 1u);
}

TEST_F(Items, ANewItemNeedsAFreeReferenceItsFamilyAndFreeShortcutAndBarCode)
{
    struct CASE {
        const char* what;
        std::function<void(A&)> set;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"reference taken", [](A& a) { a.SetAR_Ref("EXIST"); }, 2856, "L'article EXIST existe déjà !"},
        {"no family", [](A& a) { a.SetFA_CodeFamille("NOFAM"); }, 2810, "La famille NOFAM n'existe pas !"},
        {"a total family", [](A& a) { a.SetFA_CodeFamille("TOTAL"); }, 2810,
         "La famille TOTAL n'existe pas !"},
        {"no substitute", [](A& a) { a.SetAR_Substitut("GHOST"); }, 2853, "L'article GHOST n'existe pas !"},
        {"shortcut taken", [](A& a) { a.SetAR_Raccourci("RAC1"); }, 2857, "Le raccourci RAC1 existe déjà !"},
        {"range of quantities", [](A& a) { a.SetAR_Gamme1(2); }, 2858,
         "Les gammes de l'article NEW ne sont pas des gammes définies de type énuméré !"},
        {"undefined second range",
         [](A& a) {
             a.SetAR_Gamme1(1);
             a.SetAR_Gamme2(3);
         },
         2858, "Les gammes de l'article NEW ne sont pas des gammes définies de type énuméré !"},
        {"an item's bar code", [](A& a) { a.SetAR_CodeBarre("111"); }, 2859,
         "Le code barre 111 est déjà utilisé !"},
        {"a combination's bar code", [](A& a) { a.SetAR_CodeBarre("222"); }, 2859,
         "Le code barre 222 est déjà utilisé !"},
    };
    for (const CASE& c : cases) {
        ExpectRule(WriteItem(c.set), c.code, c.text, c.what);
        EXPECT_EQ(Count(A::FILE_NUMBER), 1u) << c.what;
        ExpectLocksReleased(c.what);
    }
    EXPECT_EQ(WriteItem([](A& a) {
                  a.SetAR_Gamme1(1);
                  a.SetAR_Raccourci("RAC2");
                  a.SetAR_CodeBarre("333");
                  a.SetAR_Substitut("");
              }).code,
              0);
    EXPECT_EQ(Count(A::FILE_NUMBER), 2u);
}

TEST_F(Items, ANewItemTakesTheDefaultsAndTodayAsItsCreationDate)
{
    auto& prefs = Vrac<CPPREFERENCESAPPL>();
    prefs.SetPR_UnitePoids(3);
    prefs.Write();
    A a(&db);
    a.Initialize();
    EXPECT_EQ(a.GetAR_UnitePoids(), 3);
    EXPECT_EQ(a.GetAR_UniteVen(), 1);
    const PACKEDDATE today = DateToday(nullptr, nullptr);
    EXPECT_EQ(a.GetAR_DateCreation(), today);
    EXPECT_EQ(a.GetAR_DateModif(), today);
    a.SetAR_Ref("NEW");
    a.SetAR_Design("Nouvel article");
    a.SetFA_CodeFamille("FAM");
    a.CIAL::CFARTICLE::SetAR_DateCreation(0); // left unset by an import
    a.Write();
    A stored(&db);
    ASSERT_EQ(db.ReadArticle("NEW", &stored), 1);
    EXPECT_EQ(stored.GetAR_DateCreation(), today);
}

TEST_F(Items, AnUpdateTestsOnlyAChangedBarCodeAndStampsToday)
{
    A a(&db);
    ASSERT_EQ(db.ReadArticle("EXIST", &a), 1);
    // The references an update does not test again: family, substitute,
    // shortcut and ranges.
    AddArticle("AUTRE", [](CIAL::CFARTICLE& o) { o.SetAR_Raccourci("RAC9"); });
    a.SetFA_CodeFamille("NOFAM");
    a.SetAR_Substitut("GHOST");
    a.SetAR_Raccourci("RAC9");
    a.SetAR_DateModif(PACKEDDATE((100 << 9) | (1 << 5) | 1));
    a.Update(); // its own bar code 111 is not a clash
    A stored(&db);
    ASSERT_EQ(db.ReadArticle("EXIST", &stored), 1);
    EXPECT_STREQ(stored.GetFA_CodeFamille(), "NOFAM");
    EXPECT_STREQ(stored.GetAR_Raccourci(), "RAC9");
    EXPECT_EQ(stored.GetAR_DateModif(), DateToday(nullptr, nullptr));

    a.SetAR_CodeBarre("222");
    ExpectRule(RaisedBy([&] { a.Update(); }), 2859, "Le code barre 222 est déjà utilisé !");
    ExpectLocksReleased("bar code on update");
    ASSERT_EQ(db.ReadArticle("EXIST", &stored), 1);
    EXPECT_STREQ(stored.GetAR_CodeBarre(), "111");
}

TEST_F(Items, SettersRefuseOnTheFieldAndKeepTheValue)
{
    struct CASE {
        const char* what;
        std::function<void(A&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"reference of 19", [](A& a) { a.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, A::Id::AR_Ref},
        {"empty reference", [](A& a) { a.SetAR_Ref(""); }, A::Id::AR_Ref},
        {"lower-case reference", [](A& a) { a.SetAR_Ref("abc"); }, A::Id::AR_Ref},
        {"empty designation", [](A& a) { a.SetAR_Design(""); }, A::Id::AR_Design},
        {"family of 11", [](A& a) { a.SetFA_CodeFamille("ABCDEFGHIJK"); }, A::Id::FA_CodeFamille},
        {"family with a dash", [](A& a) { a.SetFA_CodeFamille("A-B"); }, A::Id::FA_CodeFamille},
        {"shortcut of 7", [](A& a) { a.SetAR_Raccourci("ABCDEFG"); }, A::Id::AR_Raccourci},
        {"sale unit 0", [](A& a) { a.SetAR_UniteVen(0); }, A::Id::AR_UniteVen},
        {"range 51", [](A& a) { a.SetAR_Gamme1(51); }, A::Id::AR_Gamme1},
        {"tracking 6", [](A& a) { a.SetAR_SuiviStock(6); }, A::Id::AR_SuiviStock},
        {"packaging 21", [](A& a) { a.SetAR_Condition(21); }, A::Id::AR_Condition},
        {"guarantee 10000", [](A& a) { a.SetAR_Garantie(10000); }, A::Id::AR_Garantie},
        {"bar code with a space", [](A& a) { a.SetAR_CodeBarre("1 2"); }, A::Id::AR_CodeBarre},
        {"no creation date", [](A& a) { a.SetAR_DateCreation(0); }, A::Id::AR_DateCreation},
    };
    for (const CASE& c : cases) {
        A a(&db);
        a.Initialize();
        a.SetAR_Ref("KEEP-1");
        const std::string before(static_cast<const char*>(a.GetImage()), A::IMAGE_SIZE);
        RAISED r = RaisedBy([&] { c.set(a); });
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
        EXPECT_EQ(std::string(static_cast<const char*>(a.GetImage()), A::IMAGE_SIZE), before) << c.what;
    }
    A a(&db);
    a.SetAR_Ref("ABCDEFGHIJKLMNOPQR");
    a.SetAR_Gamme2(50);
    a.SetAR_UniteVen(30);
    EXPECT_STREQ(a.GetAR_Ref(), "ABCDEFGHIJKLMNOPQR");
}

} // namespace
