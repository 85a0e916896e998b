// Document headers: the field tests of a write, the references (accounts
// only while an accounting base is linked), the identity of a rewrite and
// the delete refused while lines, due dates or allocations remain.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cialrules/f_docenteteappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_livraison_indexes.h"
#include "doc_test_util.h"

using namespace doctest;
using namespace CialRules;

namespace {

using H = CFDOCENTETEAPPL;

class DocEntete : public DOCBASE {
protected:
    RAISED Write(const std::function<void(H&)>& edit, short domain = 0, short type = 0,
                 const char* piece = "P1", const char* tiers = "CLIENT1")
    {
        H h(&db);
        FillHeader(h, domain, type, piece, tiers);
        edit(h);
        return RaisedBy([&] { h.Write(); });
    }
};

TEST_F(DocEntete, ValidFieldsRefusesTheFirstWrongFieldAndWritesNothing)
{
    const long depot = AddDepot("Principal");
    struct CASE {
        const char* what;
        short domain, type;
        std::function<void(H&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"a rate without currency", 0, 0, [](H& h) { h.SetDO_Cours(1.5); }, H::Id::DO_Cours},
        {"a purchase of type 10", 1, 10, [](H&) {}, H::Id::DO_Type},
        {"a sales type in purchases", 1, 3, [](H&) {}, H::Id::DO_Type},
        {"a ticket of type 31", 3, 31, [](H&) {}, H::Id::DO_Type},
        {"no third party", 0, 0, [](H& h) { h.SetDO_Tiers(""); }, H::Id::DO_Tiers},
        {"a stock entry with a depot", 2, 20, [&](H& h) { h.SetDE_No(depot); }, H::Id::DE_No},
        {"a transfer without depot", 2, 23, [](H&) {}, H::Id::DE_No},
        {"no number", 0, 0, [](H& h) { h.SetDO_Piece(""); }, H::Id::DO_Piece},
        {"no date", 0, 0, [](H& h) { h.CIAL::CFDOCENTETE::SetDO_Date(0); }, H::Id::DO_Date},
        {"30 February delivery", 0, 0, [](H& h) { h.CIAL::CFDOCENTETE::SetDO_DateLivr(Date(2026, 2, 30)); },
         H::Id::DO_DateLivr},
        {"a bad period end", 0, 0, [](H& h) { h.CIAL::CFDOCENTETE::SetDO_FinPeriod(Date(2026, 13, 1)); },
         H::Id::DO_FinPeriod},
        {"a quote without delivery address", 0, 0, [](H& h) { h.SetLI_No(0); }, H::Id::LI_No},
        {"a quote without tariff", 0, 0, [](H& h) { h.SetDO_Tarif(0); }, H::Id::DO_Tarif},
        {"a ticket without period", 3, 30, [](H& h) { h.SetDO_Period(0); }, H::Id::DO_Period},
        {"an order without shipping", 0, 1, [](H& h) { h.SetDO_Expedit(0); }, H::Id::DO_Expedit},
        {"a purchase without category", 1, 12, [](H& h) { h.SetN_CatCompta(0); }, H::Id::N_CatCompta},
        {"an order of an origin", 0, 1, [](H& h) { h.SetDO_Provenance(1); }, H::Id::DO_Provenance},
        {"a quote on hold", 0, 0, [](H& h) { h.SetDO_Attente(1); }, H::Id::DO_Attente},
        {"a ticket in currency", 3, 30, [](H& h) { h.SetDO_Devise(2); }, H::Id::DO_Devise},
        {"a purchase at a cash desk", 1, 12, [](H& h) { h.SetCA_No(3); }, H::Id::CA_No},
        {"an internal document with a cashier", 4, 40, [](H& h) { h.SetRE_NoCaissier(3); },
         H::Id::RE_NoCaissier},
        {"a stock document with an account", 2, 20, [](H& h) { h.SetCG_Num("411000"); }, H::Id::CG_Num},
    };
    for (const CASE& c : cases) {
        const std::string tiers = c.domain == 2 ? std::to_string(depot) : "CLIENT1";
        EXPECT_TRUE(IsRefusal(Write(c.edit, c.domain, c.type, "P1", tiers.c_str()),
                              {GXCore::VXERR_COHER, c.field, nullptr}))
            << c.what;
    }
    EXPECT_EQ(Count(H::FILE_NUMBER), 0u);

    // What the same tests accept at their edges.
    const std::string stock = std::to_string(depot);
    const CASE accepted[] = {
        {"an archive without delivery address", 0, 8, [](H& h) { h.SetLI_No(0); }, 0},
        {"a ticket on hold", 3, 30, [](H& h) { h.SetDO_Attente(1); }, 0},
        {"an invoice of an origin", 0, 6, [](H& h) { h.SetDO_Provenance(3); }, 0},
        {"a transfer between depots", 2, 23, [&](H& h) { h.SetDE_No(depot); }, 0},
        {"an internal document", 4, 40, [](H& h) { h.SetDO_Tarif(0); }, 0},
        {"a stock entry", 2, 20, [](H&) {}, 0},
    };
    int n = 0;
    for (const CASE& c : accepted) {
        const std::string piece = "OK" + std::to_string(++n);
        const char* tiers = c.domain == 2 ? stock.c_str() : "CLIENT1";
        EXPECT_EQ(Write(c.edit, c.domain, c.type, piece.c_str(), tiers).code, 0) << c.what;
    }
    EXPECT_EQ(Count(H::FILE_NUMBER), static_cast<unsigned long>(n));
}

TEST_F(DocEntete, SettersRefuseWithTheTableTextAndKeepTheValue)
{
    struct CASE {
        const char* what;
        std::function<void(H&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"purchase type 10", [](H& h) { h.SetDO_Type(10); }, H::Id::DO_Type},
        {"type 19", [](H& h) { h.SetDO_Type(19); }, H::Id::DO_Type},
        {"domain 4", [](H& h) { h.SetDO_Domaine(4); }, H::Id::DO_Domaine},
        {"lower-case third party", [](H& h) { h.SetDO_Tiers("client1"); }, H::Id::DO_Tiers},
        {"18-character payer", [](H& h) { h.SetCT_NumPayeur("ABCDEFGHIJKLMNOPQR"); }, H::Id::CT_NumPayeur},
        {"an account of letters", [](H& h) { h.SetCG_Num("ABC"); }, H::Id::CG_Num},
        {"30 February", [](H& h) { h.SetDO_DateLivr(Date(2026, 2, 30)); }, H::Id::DO_DateLivr},
        {"stub 5", [](H& h) { h.SetDO_Souche(5); }, H::Id::DO_Souche},
        {"packaging 1000", [](H& h) { h.SetDO_Colisage(1000); }, H::Id::DO_Colisage},
        {"negative tariff", [](H& h) { h.SetDO_Tarif(-1); }, H::Id::DO_Tarif},
        {"tax kind 5", [](H& h) { h.SetDO_TypeTaxe3(5); }, H::Id::DO_TypeTaxe3},
    };
    const std::string text = CialText(GXCore::VXERR_COHER);
    ASSERT_FALSE(text.empty());
    for (const CASE& c : cases) {
        H h(&db);
        FillHeader(h, 0, 0, "P1", "CLIENT1");
        std::vector<char> before(static_cast<const char*>(h.GetImage()),
                                 static_cast<const char*>(h.GetImage()) + h.GetImageSize());
        RAISED r = RaisedBy([&] { c.set(h); });
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
        EXPECT_EQ(r.text, text) << c.what;
        EXPECT_EQ(0, std::memcmp(before.data(), h.GetImage(), before.size())) << c.what;
    }
    H h(&db);
    h.SetDO_Type(11);
    h.SetDO_Type(46);
    h.SetDO_Domaine(3);
    EXPECT_EQ(h.GetDO_Type(), 46);
}

TEST_F(DocEntete, ReferencesOfTheCommercialBase)
{
    const long depot = AddDepot("Principal");
    const long seller = AddRepresent("Vendeur", 1, 0);
    const long cashier = AddRepresent("Caissier", 0, 1);
    CIAL::CFCAISSE desk(&db);
    desk.SetCA_Intitule("Caisse 1");
    desk.Write();
    struct CASE {
        const char* what;
        short domain, type;
        std::function<void(H&)> edit;
        REFUSED refused;
    };
    const CASE cases[] = {
        {"a missing depot", 0, 0, [&](H& h) { h.SetDE_No(depot + 10); }, {CIALMSG_NODEPOT, 0, nullptr}},
        {"a representative who does not sell", 0, 0, [&](H& h) { h.SetRE_No(cashier); }, {2427, 0, nullptr}},
        {"a missing representative", 0, 0, [&](H& h) { h.SetRE_No(seller + 10); }, {2427, 0, nullptr}},
        {"a cashier who is not one", 3, 30, [&](H& h) { h.SetRE_NoCaissier(seller); }, {2427, 0, nullptr}},
        {"a missing cash desk", 3, 30, [&](H& h) { h.SetCA_No(desk.GetCA_No() + 10); }, {2433, 0, nullptr}},
        {"a stock document of a missing depot",
         2,
         20,
         [&](H& h) { h.SetDO_Tiers(std::to_string(depot + 10).c_str()); },
         {CIALMSG_NODEPOT, 0, nullptr}},
    };
    for (const CASE& c : cases) EXPECT_TRUE(IsRefusal(Write(c.edit, c.domain, c.type), c.refused)) << c.what;
    EXPECT_EQ(Count(H::FILE_NUMBER), 0u);

    // Without an accounting base, accounts and delivery places are not looked up.
    EXPECT_EQ(Write([&](H& h) {
                  h.SetDO_Tiers("INCONNU");
                  h.SetCG_Num("999");
                  h.SetLI_No(77);
                  h.SetDE_No(depot);
                  h.SetRE_No(seller);
              }).code,
              0);
    EXPECT_EQ(Write(
                  [&](H& h) {
                      h.SetRE_NoCaissier(cashier);
                      h.SetCA_No(desk.GetCA_No());
                  },
                  3, 30, "T1")
                  .code,
              0);
}

TEST_F(DocEntete, TheDeliveryAddressIsTheThirdPartysOfExactlyItsNumber)
{
    LinkCpta();
    const long first = AddLivraison("CLIENT1");
    const long other = AddLivraison("CLIENT2");
    const long gap = AddLivraison("CLIENT1");
    const long next = AddLivraison("CLIENT1");
    // A number nobody has, whose next place in number order is CLIENT1's.
    CPTA::CFLIVRAISON removed(&cpta);
    dynamic_cast<CPTA::CILI_NO&>(cpta.GetIndex(CPTA::CILI_NO::INDEX_NUMBER)).ReadEqual(removed, gap);
    removed.Delete();
    ASSERT_LT(gap, next);

    struct CASE {
        long liNo;
        bool accepted;
    };
    const CASE cases[] = {{first, true}, {other, false}, {gap, false}, {next + 1, false}, {next, true}};
    int n = 0;
    for (const CASE& c : cases) {
        const std::string piece = "L" + std::to_string(++n);
        RAISED r = Write([&](H& h) { h.SetLI_No(c.liNo); }, 0, 0, piece.c_str());
        if (c.accepted)
            EXPECT_EQ(r.code, 0) << c.liNo << ": " << r.text;
        else
            EXPECT_TRUE(IsRefusal(r, {2426, 0, "CLIENT1"})) << c.liNo;
    }
    EXPECT_EQ(Count(H::FILE_NUMBER), 2u);
}

TEST_F(DocEntete, AccountsAreLookedUpWhileAnAccountingBaseIsLinked)
{
    LinkCpta();
    const long place = AddLivraison("CLIENT1");
    const long supplierPlace = AddLivraison("FOUR1");
    struct CASE {
        const char* what;
        short domain, type;
        std::function<void(H&)> edit;
        REFUSED refused;
    };
    const CASE cases[] = {
        {"an unknown customer, whose place is another's",
         0,
         0,
         [](H& h) { h.SetDO_Tiers("CLIENT9"); },
         {2426, 0, "CLIENT9"}},
        {"a supplier as customer",
         0,
         6,
         [&](H& h) {
             h.SetDO_Tiers("FOUR1");
             h.SetLI_No(supplierPlace);
         },
         {2811, 0, "FOUR1"}},
        {"a customer as supplier", 1, 18, [](H& h) { h.SetLI_No(0); }, {2811, 0, "CLIENT1"}},
        {"an unknown payer", 0, 0, [](H& h) { h.SetCT_NumPayeur("PAYEUR"); }, {2811, 0, "PAYEUR"}},
        {"an unknown general account", 0, 0, [](H& h) { h.SetCG_Num("401000"); }, {2814, 0, "401000"}},
        {"an unknown project", 0, 0, [](H& h) { h.SetCA_Num("PROJET"); }, {2815, 0, "PROJET"}},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(IsRefusal(Write(
                                  [&](H& h) {
                                      h.SetLI_No(place);
                                      c.edit(h);
                                  },
                                  c.domain, c.type),
                              c.refused))
            << c.what;
    EXPECT_EQ(Count(H::FILE_NUMBER), 0u);
    EXPECT_EQ(Write([&](H& h) {
                  h.SetLI_No(place);
                  h.SetCG_Num("411000");
                  h.SetCT_NumPayeur("CLIENT2");
              }).code,
              0);
}

TEST_F(DocEntete, ARewriteKeepsTheIdentityAndTestsOnlyChangedReferences)
{
    const long depot = AddDepot("Principal");
    const long other = AddDepot("Second");
    AddHeader(0, 0, "P1");
    H transfer(&db);
    FillHeader(transfer, 2, 23, "TR1", std::to_string(depot).c_str());
    transfer.SetDE_No(depot);
    transfer.Write();
    struct CASE {
        const char* what;
        short type;
        const char* piece;
        std::function<void(H&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"domain", 0, "P1", [](H& h) { h.CIAL::CFDOCENTETE::SetDO_Domaine(5); }, H::Id::DO_Domaine},
        {"type", 0, "P1", [](H& h) { h.SetDO_Type(1); }, H::Id::DO_Type},
        {"number", 0, "P1", [](H& h) { h.SetDO_Piece("P2"); }, H::Id::DO_Piece},
        {"date", 0, "P1", [](H& h) { h.SetDO_Date(Date(2026, 3, 3)); }, H::Id::DO_Date},
        {"third party", 0, "P1", [](H& h) { h.SetDO_Tiers("CLIENT2"); }, H::Id::DO_Tiers},
        {"depot of a transfer", 23, "TR1", [&](H& h) { h.SetDE_No(other); }, H::Id::DE_No},
    };
    for (const CASE& c : cases) {
        H stored(&db);
        ASSERT_EQ(db.ReadDocEntete(c.type, c.piece, &stored), 1);
        c.edit(stored);
        RAISED r = RaisedBy([&] { stored.Update(); });
        EXPECT_TRUE(IsRefusal(r, {GXCore::VXERR_COHER, c.field, nullptr})) << c.what;
    }
    // The depot is gone; a rewrite that leaves it does not look again.
    CIAL::CFDEPOT gone(&db);
    ASSERT_EQ(db.ReadDepot(depot, &gone), 1);
    gone.Delete();
    H stored(&db);
    ASSERT_EQ(db.ReadDocEntete(23, "TR1", &stored), 1);
    stored.SetDO_Ref("NOUVELLE REF");
    stored.Update();
    H read(&db);
    ASSERT_EQ(db.ReadDocEntete(23, "TR1", &read), 1);
    EXPECT_STREQ(read.GetDO_Ref(), "NOUVELLE REF");
    EXPECT_EQ(read.GetDE_No(), depot);
    ASSERT_EQ(db.ReadDocEntete(0, "P1", &read), 1);
    EXPECT_STREQ(read.GetDO_Tiers(), "CLIENT1");
}

TEST_F(DocEntete, ADeleteIsRefusedWhileALineADueDateOrAnAllocationRemains)
{
    struct CASE {
        const char* what;
        std::function<void()> seed;
    };
    const CASE cases[] = {
        {"one line",
         [this] {
             CIAL::CFDOCLIGNE l(&db);
             l.SetDO_Type(0);
             l.SetDO_Piece("P1");
             l.SetCT_Num("CLIENT1");
             l.Write();
         }},
        {"one due date", [this] { AddDue(0, 0, "P1", 0); }},
        {"one allocation", [this] { AddLink(1, 1, 0, 0, 0, "P1"); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        AddHeader(0, 0, "P1");
        AddHeader(0, 0, "P10"); // a neighbour in number order changes nothing
        c.seed();
        const auto before = Counts();
        H h(&db);
        ASSERT_EQ(db.ReadDocEntete(0, "P1", &h), 1);
        h.SetDO_Piece("P10"); // edited since the read: the stored header counts
        EXPECT_TRUE(IsRefusal(RaisedBy([&] { h.Delete(); }), {2475, 0, "P1"}));
        EXPECT_EQ(Counts(), before);
        // Nothing held: the neighbour goes at once, then the emptied header.
        H neighbour(&db);
        ASSERT_EQ(db.ReadDocEntete(0, "P10", &neighbour), 1);
        neighbour.Delete();
        for (short file :
             {CIAL::CFDOCLIGNE::FILE_NUMBER, CIAL::CFDOCREGL::FILE_NUMBER, CIAL::CFREGLECH::FILE_NUMBER}) {
            if (Count(file) == 0) continue;
            std::unique_ptr<VodexObjet::CVXRECORD> r(db.CreateRecord(file));
            r->First(r->GetIndex(0));
            r->Delete();
        }
        ASSERT_EQ(db.ReadDocEntete(0, "P1", &h), 1);
        h.Delete();
        EXPECT_EQ(Count(H::FILE_NUMBER), 0u);
    }
}

} // namespace
