// Enumerated values and protection elements: complete values, range
// entries unique by bound or by text, and an element tied to exactly its
// user, never to the reserved one.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "cial/f_enumgamme_indexes.h"
#include "cial/f_eprotcial_indexes.h"
#include "cial/f_protcial_indexes.h"
#include "cial/p_gamme.h"
#include "cialrules/f_enumcondappl.h"
#include "cialrules/f_enumgammeappl.h"
#include "cialrules/f_enumlibrecialappl.h"
#include "cialrules/f_enumstatartappl.h"
#include "cialrules/f_eprotcialappl.h"
#include "cialrules/rulesupport.h"
#include "doc_test_util.h"
#include "gxtk/base/restext.h"

using namespace doctest;
using namespace CialRules;

namespace {

using G = CFENUMGAMMEAPPL;
using E = CFEPROTCIALAPPL;
const short COHER = GXCore::VXERR_COHER;

class Enums : public DOCBASE {
protected:
    void SetUp() override
    {
        DOCBASE::SetUp();
        // Range 1 of texts, range 2 of bounds.
        auto& ranges = db.GetVrac(CIAL::CPGAMME::VRAC_NUMBER);
        auto& gamme = dynamic_cast<CIAL::CPGAMME&>(ranges);
        gamme.CIAL::CPGAMME::SetG_Intitule(0, "Couleur");
        gamme.CIAL::CPGAMME::SetG_Intitule(1, "Taille");
        gamme.CIAL::CPGAMME::SetG_Type(1, 1);
        ranges.Write();
    }
    RAISED WriteEntry(short range, const char* text, double bound)
    {
        G g(&db);
        g.SetEG_Champ(range);
        g.SetEG_Enumere(text);
        g.SetEG_BorneSup(bound);
        return RaisedBy([&] { g.Write(); });
    }
};

TEST_F(Enums, RangeEntriesAreUniqueByTextOrByBound)
{
    ASSERT_EQ(WriteEntry(1, "Rouge", 0).code, 0);
    ASSERT_EQ(WriteEntry(2, "", 38).code, 0);
    struct CASE {
        const char* what;
        short range;
        const char* text;
        double bound;
        unsigned short field;
    };
    const CASE cases[] = {
        {"a second text entry", 1, "Rouge", 0, G::Id::EG_Enumere},
        {"a text entry with a bound", 1, "Vert", 2, G::Id::EG_BorneSup},
        {"a text entry without text", 1, "", 0, G::Id::EG_Enumere},
        {"a bound entry with a text", 2, "M", 40, G::Id::EG_Enumere},
        {"a bound entry of bound 0", 2, "", 0, G::Id::EG_BorneSup},
        {"a second bound entry", 2, "", 38, G::Id::EG_Enumere},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(IsRefusal(WriteEntry(c.range, c.text, c.bound), {COHER, c.field, nullptr})) << c.what;
    EXPECT_EQ(Count(G::FILE_NUMBER), 2u);
    EXPECT_EQ(WriteEntry(2, "", 40).code, 0);
    EXPECT_EQ(WriteEntry(3, "Rouge", 0).code, 0); // another range

    // A rewrite keeping the text is no duplicate of itself; taking another's is.
    auto stored = [&](const char* text) {
        auto g = std::make_unique<G>(&db);
        dynamic_cast<CIAL::CIEG_ENUMERE&>(db.GetIndex(CIAL::CIEG_ENUMERE::INDEX_NUMBER))
            .ReadEqual(*g, 1, text);
        return g;
    };
    ASSERT_EQ(WriteEntry(1, "Bleu", 0).code, 0);
    auto g = stored("Rouge");
    g->SetEG_Ligne(4);
    g->Update();
    g = stored("Bleu");
    g->SetEG_Enumere("Rouge");
    EXPECT_TRUE(IsRefusal(RaisedBy([&] { g->Update(); }), {COHER, G::Id::EG_Enumere, nullptr}));
}

TEST_F(Enums, ValuesAreCompleteAndSettersKeepTheirRanges)
{
    struct CASE {
        const char* what;
        std::function<RAISED()> call;
        unsigned short field;
        bool withText;
    };
    const CASE cases[] = {
        {"a statistic without value",
         [&] {
             CFENUMSTATARTAPPL s(&db);
             s.SetSA_Champ(1);
             return RaisedBy([&] { s.Write(); });
         },
         CFENUMSTATARTAPPL::Id::SA_Enumere, false},
        {"statistic field 6",
         [&] {
             CFENUMSTATARTAPPL s(&db);
             return RaisedBy([&] { s.SetSA_Champ(6); });
         },
         CFENUMSTATARTAPPL::Id::SA_Champ, true},
        {"packaging of a quantity within the tolerance of 0",
         [&] {
             CFENUMCONDAPPL c(&db);
             c.SetEC_Champ(1);
             c.SetEC_Enumere("Carton");
             c.CIAL::CFENUMCOND::SetEC_Quantite(0.000001);
             return RaisedBy([&] { c.Write(); });
         },
         CFENUMCONDAPPL::Id::EC_Quantite, false},
        {"packaging without value",
         [&] {
             CFENUMCONDAPPL c(&db);
             c.SetEC_Quantite(12);
             return RaisedBy([&] { c.Write(); });
         },
         CFENUMCONDAPPL::Id::EC_Enumere, false},
        {"a negative quantity",
         [&] {
             CFENUMCONDAPPL c(&db);
             return RaisedBy([&] { c.SetEC_Quantite(-1); });
         },
         CFENUMCONDAPPL::Id::EC_Quantite, true},
        {"packaging 21",
         [&] {
             CFENUMCONDAPPL c(&db);
             return RaisedBy([&] { c.SetEC_Champ(21); });
         },
         CFENUMCONDAPPL::Id::EC_Champ, true},
        {"a free value without text",
         [&] {
             CFENUMLIBRECIALAPPL l(&db);
             l.SetN_File(36);
             return RaisedBy([&] { l.Write(); });
         },
         CFENUMLIBRECIALAPPL::Id::EL_Intitule, false},
        {"free field of file 12",
         [&] {
             CFENUMLIBRECIALAPPL l(&db);
             return RaisedBy([&] { l.SetN_File(12); });
         },
         CFENUMLIBRECIALAPPL::Id::N_File, true},
        {"free field 65",
         [&] {
             CFENUMLIBRECIALAPPL l(&db);
             return RaisedBy([&] { l.SetN_Info(65); });
         },
         CFENUMLIBRECIALAPPL::Id::N_Info, true},
        {"range 51",
         [&] {
             G g(&db);
             return RaisedBy([&] { g.SetEG_Champ(51); });
         },
         G::Id::EG_Champ, true},
        {"protection kind 4",
         [&] {
             E e(&db);
             return RaisedBy([&] { e.SetEP_Type(4); });
         },
         E::Id::EP_Type, true},
    };
    const std::string text = CialText(COHER);
    for (const CASE& c : cases) {
        RAISED r = c.call();
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
        EXPECT_EQ(r.text, c.withText ? text : std::string()) << c.what;
    }
    for (short f :
         {CFENUMSTATARTAPPL::FILE_NUMBER, CFENUMCONDAPPL::FILE_NUMBER, CFENUMLIBRECIALAPPL::FILE_NUMBER})
        EXPECT_EQ(Count(f), 0u) << f;
}

class Protections : public DOCBASE {
protected:
    void SetUp() override
    {
        DOCBASE::SetUp();
        AddUser("ADMIN");
        AddUser("MARTIN");
    }
    void AddUser(const char* name)
    {
        CIAL::CFPROTCIAL u(&db);
        u.SetPR_Nom(name);
        u.Write();
    }
    RAISED WriteElement(const char* user, short menu = 100)
    {
        E e(&db);
        e.SetPR_Nom(user);
        e.SetEP_Menu(menu);
        return RaisedBy([&] { e.Write(); });
    }
    std::unique_ptr<E> Stored(const char* user, short menu)
    {
        auto e = std::make_unique<E>(&db);
        dynamic_cast<CIAL::CIEPCIAL_NOM&>(db.GetIndex(CIAL::CIEPCIAL_NOM::INDEX_NUMBER))
            .ReadEqual(*e, user, menu);
        return e;
    }
};

TEST_F(Protections, AnElementNeedsExactlyItsUserAndNeverTheReservedOne)
{
    char reserved[kResTextSize] = {};
    ResGetString(23012, reserved);
    ASSERT_STRNE(reserved, "");
    if (!dynamic_cast<CIAL::CIPRCIAL_NOM&>(db.GetIndex(CIAL::CIPRCIAL_NOM::INDEX_NUMBER)).Exist(reserved))
        AddUser(reserved);
    // No name: refused on the field, with the table's text.
    RAISED noName = WriteElement("");
    EXPECT_TRUE(RefusedOn(noName, E::Id::PR_Nom));
    EXPECT_EQ(noName.text, CialText(COHER));
    struct CASE {
        const char* user;
        REFUSED refused;
    };
    const CASE cases[] = {
        {"ADM", {2421, 0, "ADM"}},      // sorts just before ADMIN
        {"JEAN", {2421, 0, "JEAN"}},    // between two users
        {"ZORRO", {2421, 0, "ZORRO"}},  // after every user
        {"admin", {2421, 0, "admin"}},  // the case counts
        {reserved, {2424, 0, nullptr}}, // the reserved user exists, yet takes no element
    };
    for (const CASE& c : cases) EXPECT_TRUE(IsRefusal(WriteElement(c.user), c.refused)) << c.user;
    EXPECT_EQ(Count(E::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteElement("ADMIN").code, 0);
    EXPECT_EQ(WriteElement("MARTIN").code, 0);
    EXPECT_EQ(Count(E::FILE_NUMBER), 2u);
}

TEST_F(Protections, AStoredElementOfAGoneUserIsRewrittenAndDeleted)
{
    CIAL::CFEPROTCIAL orphan(&db);
    orphan.SetPR_Nom("ZORRO");
    orphan.SetEP_Menu(7);
    orphan.Write();
    auto e = Stored("ZORRO", 7);
    e->SetEP_Type(2);
    e->Update();
    EXPECT_EQ(Stored("ZORRO", 7)->GetEP_Type(), 2);
    e = Stored("ZORRO", 7);
    e->SetPR_Nom("MARTIN"); // edited since the read: the stored element goes
    e->Delete();
    EXPECT_EQ(Count(E::FILE_NUMBER), 0u);
}

} // namespace
