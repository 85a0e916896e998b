// Representatives and commission links: unique names, roles kept while in
// use, the places that keep a person, and both ends of a link.
#include <cstdio>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_agenda.h"
#include "cial/f_caisse.h"
#include "cial/f_caissecaissier.h"
#include "cial/f_clavier.h"
#include "cial/f_creglement.h"
#include "cial/f_docentete.h"
#include "cial/f_repcom.h"
#include "cial/f_represent_indexes.h"
#include "cial/f_tarif.h"
#include "cial/f_tarifselect.h"
#include "cialrules/f_repcomappl.h"
#include "cialrules/f_representappl.h"
#include "cpta/f_comptet.h"
#include "gxtk/text/dates.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

class Representatives : public NEWCIALBASE {
protected:
    // A person written without rules; the number the base gave.
    long AddPerson(const char* nom, const char* prenom, short vendeur = 1, short caissier = 0,
                   short acheteur = 0)
    {
        CIAL::CFREPRESENT r(&db);
        r.SetRE_Nom(nom);
        r.SetRE_Prenom(prenom);
        r.SetRE_Vendeur(vendeur);
        r.SetRE_Caissier(caissier);
        r.SetRE_Acheteur(acheteur);
        r.Write();
        return r.GetRE_No();
    }
    long AddList(const char* title, short type = 0, short interes = 0)
    {
        CIAL::CFTARIF t(&db);
        t.SetTF_Intitule(title);
        t.SetTF_Type(type);
        t.SetTF_Interes(interes);
        t.Write();
        return t.GetTF_No();
    }
    long AddDesk(const char* title, long vendeur, long caissier)
    {
        CIAL::CFCAISSE c(&db);
        c.SetCA_Intitule(title);
        c.SetRE_No(vendeur);
        c.SetRE_NoCaissier(caissier);
        c.Write();
        return c.GetCA_No();
    }
    void Read(CFREPRESENTAPPL& r, long number) { ASSERT_TRUE(db.ReadRepresent(number, &r)); }
};

TEST_F(Representatives, ANameAndFirstNameAreUniqueAndANewPersonIsDated)
{
    CFREPRESENTAPPL r(&db);
    r.Initialize();
    EXPECT_EQ(r.GetRE_Vendeur(), 1);
    r.SetRE_Nom("Martin");
    r.SetRE_Prenom("Paul");
    r.CIAL::CFREPRESENT::SetRE_DateCreation(0); // past the setter, as an import may
    r.Write();
    CFREPRESENTAPPL stored(&db);
    Read(stored, r.GetRE_No());
    EXPECT_EQ(stored.GetRE_DateCreation(), DateToday(nullptr, nullptr));

    CFREPRESENTAPPL twin(&db);
    twin.Initialize();
    twin.SetRE_Nom("Martin");
    twin.SetRE_Prenom("Paul");
    RAISED raised = RaisedBy([&] { twin.Write(); });
    EXPECT_EQ(raised.code, 2490);
    EXPECT_NE(raised.text.find("Martin"), std::string::npos) << raised.text;
    EXPECT_NE(raised.text.find("Paul"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFREPRESENTAPPL::FILE_NUMBER), 1u);
    twin.SetRE_Prenom("Pierre");
    twin.Write();
    // Renaming to another's name and first name is the same duplicate.
    twin.SetRE_Prenom("Paul");
    EXPECT_EQ(RaisedBy([&] { twin.Update(); }).code, 2490);
    // Without any role a person is refused.
    CFREPRESENTAPPL none(&db);
    none.Initialize();
    none.SetRE_Nom("Durand");
    none.SetRE_Vendeur(0);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { none.Write(); }), CFREPRESENTAPPL::Id::RE_Vendeur));
}

TEST_F(Representatives, ARoleStaysWhileRecordsUseThePersonInIt)
{
    const long linked = AddPerson("Martin", "Paul", 1, 1);
    const long deskSeller = AddPerson("Durand", "Anne", 1, 1);
    const long cashier = AddPerson("Petit", "Luc", 1, 1);
    CIAL::CFREPCOM link(&db);
    link.SetRE_No(linked);
    link.SetTF_No(AddList("Commissions"));
    link.Write();
    AddDesk("Caisse 1", deskSeller, 0);
    CIAL::CFCAISSECAISSIER assignment(&db);
    assignment.SetRE_No(cashier);
    assignment.SetCA_No(AddDesk("Caisse 2", 0, 0));
    assignment.Write();

    struct CASE {
        long person;
        bool seller; // the role taken away: salesperson, else cashier
        short message;
        const char* inText;
    };
    const CASE cases[] = {
        {linked, true, 2491, ""},
        {deskSeller, true, 2492, "Caisse 1"},
        {cashier, false, 2493, "Caisse 2"},
    };
    for (const CASE& c : cases) {
        CFREPRESENTAPPL r(&db);
        Read(r, c.person);
        if (c.seller)
            r.SetRE_Vendeur(0);
        else
            r.SetRE_Caissier(0);
        RAISED raised = RaisedBy([&] { r.Update(); });
        EXPECT_EQ(raised.code, c.message) << c.person;
        EXPECT_NE(raised.text.find(c.inText), std::string::npos) << raised.text;
        CFREPRESENTAPPL stored(&db);
        Read(stored, c.person);
        EXPECT_EQ(stored.GetRE_Vendeur(), 1);
        EXPECT_EQ(stored.GetRE_Caissier(), 1);
    }
    // The cashier role of a person without assignment may go.
    CFREPRESENTAPPL r(&db);
    Read(r, deskSeller);
    r.SetRE_Caissier(0);
    EXPECT_EQ(RaisedBy([&] { r.Update(); }).code, 0);
}

TEST_F(Representatives, APersonNamedAnywhereStays)
{
    const long list = AddList("Tarif Martin");
    struct CASE {
        const char* what;
        std::function<void(long, const char*)> seed;
        short message;
        const char* inText;
    };
    const CASE cases[] = {
        {"commission",
         [&](long n, const char*) {
             CIAL::CFREPCOM r(&db);
             r.SetRE_No(n);
             r.SetTF_No(list);
             r.Write();
         },
         2494, ""},
        {"document",
         [&](long n, const char*) {
             CIAL::CFDOCENTETE r(&db);
             r.SetDO_Piece("BL0001");
             r.SetRE_No(n);
             r.Write();
         },
         2495, "BL0001"},
        {"payment",
         [&](long n, const char*) {
             CIAL::CFCREGLEMENT r(&db);
             r.SetRE_NoCaissier(n);
             r.Write();
         },
         2496, ""},
        {"cash desk", [&](long n, const char*) { AddDesk("Caisse V", 0, n); }, 2498, "Caisse V"},
        {"keyboard",
         [&](long n, const char*) {
             CIAL::CFCLAVIER r(&db);
             r.SetRE_No(n);
             r.Write();
         },
         2801, ""},
        {"agenda",
         [&](long, const char* text) {
             CIAL::CFAGENDA r(&db);
             r.SetAG_Domaine(3);
             r.SetAG_Interes(text);
             r.Write();
         },
         2802, ""},
        {"price-list scope",
         [&](long, const char* text) {
             CIAL::CFTARIFSELECT r(&db);
             r.SetTF_No(list);
             r.SetTS_Interes(4);
             r.SetTS_Ref(text);
             r.Write();
         },
         2803, "Tarif Martin"},
    };
    int i = 0;
    for (const CASE& c : cases) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "Nom%d", ++i);
        const long n = AddPerson(nom, "Jean");
        char text[16];
        std::snprintf(text, sizeof text, "%ld", n);
        c.seed(n, text);
        CFREPRESENTAPPL r(&db);
        Read(r, n);
        r.SetRE_Nom("Autre"); // the stored person is what counts
        RAISED raised = RaisedBy([&] { r.Delete(); });
        EXPECT_EQ(raised.code, c.message) << c.what;
        EXPECT_NE(raised.text.find(nom), std::string::npos) << raised.text;
        EXPECT_NE(raised.text.find(c.inText), std::string::npos) << raised.text;
    }
    EXPECT_EQ(Count(CFREPRESENTAPPL::FILE_NUMBER), 7u);

    // An agenda entry of another domain, or of a number that only begins
    // with this one's, keeps nobody.
    const long free = AddPerson("Libre", "Marc");
    char text[16];
    std::snprintf(text, sizeof text, "%ld", free);
    CIAL::CFAGENDA other(&db);
    other.SetAG_Domaine(2);
    other.SetAG_Interes(text);
    other.Write();
    CIAL::CFAGENDA longer(&db);
    longer.SetAG_Domaine(3);
    longer.SetAG_Interes((std::string(text) + "0").c_str());
    longer.Write();
    CFREPRESENTAPPL r(&db);
    Read(r, free);
    EXPECT_EQ(RaisedBy([&] { r.Delete(); }).code, 0);
    EXPECT_EQ(Count(CFREPRESENTAPPL::FILE_NUMBER), 7u);
}

TEST_F(Representatives, ACommissionLinksASalespersonToACommissionListOfItsKind)
{
    const long seller = AddPerson("Martin", "Paul");
    const long buyer = AddPerson("Achat", "Eve", 0, 0, 1);
    const long commission = AddList("Commissions", 0, 1);
    const long discount = AddList("Remises", 1, 1);
    struct CASE {
        long person, list;
        short interes;
        short code;
        unsigned short field;
    };
    using L = CFREPCOMAPPL;
    const CASE cases[] = {
        {buyer, commission, 1, 2427, 0},
        {999, commission, 1, 2427, 0},
        {seller, discount, 1, GXCore::VXERR_COHER, L::Id::TF_No},
        {seller, 999, 1, GXCore::VXERR_COHER, L::Id::TF_No},
        {seller, commission, 0, GXCore::VXERR_COHER, L::Id::TF_Interes},
        {0, commission, 1, GXCore::VXERR_COHER, L::Id::RE_No},
    };
    for (const CASE& c : cases) {
        L link(&db);
        link.SetRE_No(c.person);
        link.SetTF_No(c.list);
        link.SetTF_Interes(c.interes);
        RAISED raised = RaisedBy([&] { link.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.person << " " << c.list;
        EXPECT_EQ(raised.field, c.field) << c.person << " " << c.list;
        EXPECT_FALSE(raised.text.empty() && c.code > 0);
    }
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);
    L link(&db);
    link.SetRE_No(seller);
    link.SetTF_No(commission);
    link.SetTF_Interes(1);
    link.Write();
    link.Delete();
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);
}

TEST_F(Representatives, SettersRefuseWithTheTableText)
{
    CFREPRESENTAPPL r(&db);
    using R = CFREPRESENTAPPL;
    for (auto [set, field] : std::initializer_list<std::pair<std::function<void()>, unsigned short>>{
             {[&] { r.SetRE_Vendeur(2); }, R::Id::RE_Vendeur},
             {[&] { r.SetRE_Caissier(-1); }, R::Id::RE_Caissier},
             {[&] { r.SetRE_Acheteur(2); }, R::Id::RE_Acheteur},
             {[&] { r.SetRE_DateCreation(0); }, R::Id::RE_DateCreation},
         }) {
        RAISED raised = RaisedBy(set);
        EXPECT_TRUE(RefusedOn(raised, field)) << field;
        EXPECT_FALSE(raised.text.empty()) << field;
    }
    CFREPCOMAPPL link(&db);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { link.SetTF_Interes(2); }), CFREPCOMAPPL::Id::TF_Interes));
}

class RepresentativesLinked : public WITHCPTA<Representatives> {
protected:
    void SetUp() override
    {
        Representatives::SetUp();
        CreateCpta();
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(RepresentativesLinked, ThePersonOfAThirdPartyStays)
{
    const long n = AddPerson("Martin", "Paul");
    CPTA::CFCOMPTET t(&cpta);
    t.SetCT_Num("CLI1");
    t.SetRE_No(n);
    t.Write();
    CFREPRESENTAPPL r(&db);
    Read(r, n);
    RAISED raised = RaisedBy([&] { r.Delete(); });
    EXPECT_EQ(raised.code, 2804);
    EXPECT_NE(raised.text.find("CLI1"), std::string::npos) << raised.text;
    db.DetachCptaBase();
    EXPECT_EQ(RaisedBy([&] { r.Delete(); }).code, 0);
}

} // namespace
