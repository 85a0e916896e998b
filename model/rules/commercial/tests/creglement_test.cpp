// Payments: complete by type, the payer, accounts, journal and entry while
// an accounting base is linked, the cash desk and cashier always, a piece
// number once per type, and an allocated payment of kind 0 frozen.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "cial/f_caisse.h"
#include "cial/f_creglement_indexes.h"
#include "cialrules/f_creglementappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_journaux.h"
#include "doc_test_util.h"

using namespace doctest;
using namespace CialRules;

namespace {

using P = CFCREGLEMENTAPPL;

class Reglement : public DOCBASE {
protected:
    static void Fill(P& p, short type)
    {
        p.SetRG_Type(type);
        p.SetRG_Date(Date(2026, 3, 5));
        p.SetJO_Num("BQ");
        p.SetRG_Montant(100);
        if (type == 2) {
            p.SetRG_TypeReg(2);
            p.SetRG_Ticket(1);
            p.SetCA_No(1);
        } else {
            p.SetCT_NumPayeur(type == 0 ? "CLIENT1" : "FOUR1");
            p.SetCT_NumPayeurOrig(type == 0 ? "CLIENT1" : "FOUR1");
            p.SetCG_Num("411000");
        }
    }
    RAISED Write(const std::function<void(P&)>& edit, short type = 0)
    {
        P p(&db);
        Fill(p, type);
        edit(p);
        return RaisedBy([&] { p.Write(); });
    }
    std::unique_ptr<P> Stored(long rgNo)
    {
        auto p = std::make_unique<P>(&db);
        dynamic_cast<CIAL::CIRG_NO&>(db.GetIndex(CIAL::CIRG_NO::INDEX_NUMBER)).ReadEqual(*p, rgNo);
        return p;
    }
    void AddJournal(const char* code, short type)
    {
        CPTA::CFJOURNAUX j(&cpta);
        j.SetJO_Num(code);
        j.SetJO_Type(type);
        j.Write();
    }
    long AddCaisse()
    {
        CIAL::CFCAISSE c(&db);
        c.SetCA_Intitule("Caisse");
        c.Write();
        return c.GetCA_No();
    }
};

TEST_F(Reglement, ValidFieldsByTypeAndKind)
{
    struct CASE {
        const char* what;
        short type;
        std::function<void(P&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"no date", 0, [](P& p) { p.SetRG_Date(0); }, P::Id::RG_Date},
        {"no journal", 0, [](P& p) { p.SetJO_Num(""); }, P::Id::JO_Num},
        {"amount within the tolerance of 0", 0, [](P& p) { p.SetRG_Montant(0.000001); }, P::Id::RG_Montant},
        {"a cash-desk payment of kind 1", 2, [](P& p) { p.SetRG_TypeReg(1); }, P::Id::RG_TypeReg},
        {"a cash-desk payment off a ticket", 2, [](P& p) { p.SetRG_Ticket(0); }, P::Id::RG_Ticket},
        {"a cash-desk payment without desk", 2, [](P& p) { p.SetCA_No(0); }, P::Id::CA_No},
        {"a cash-desk payment in currency", 2, [](P& p) { p.SetRG_MontantDev(5); }, P::Id::RG_MontantDev},
        {"a cash-desk payment with a currency", 2, [](P& p) { p.SetN_Devise(1); }, P::Id::N_Devise},
        {"no payer", 0, [](P& p) { p.SetCT_NumPayeur(""); }, P::Id::CT_NumPayeur},
        {"no original payer", 1, [](P& p) { p.SetCT_NumPayeurOrig(""); }, P::Id::CT_NumPayeurOrig},
        {"a customer payment of kind 3", 0, [](P& p) { p.SetRG_TypeReg(3); }, P::Id::RG_TypeReg},
        {"no account", 0, [](P& p) { p.SetCG_Num(""); }, P::Id::CG_Num},
        {"a rate without currency", 0, [](P& p) { p.SetRG_Cours(1.5); }, P::Id::RG_Cours},
        {"kind 1 not allocated", 0, [](P& p) { p.SetRG_TypeReg(1); }, P::Id::RG_Impute},
        {"kind 1 on a ticket", 0,
         [](P& p) {
             p.SetRG_TypeReg(1);
             p.SetRG_Ticket(1);
         },
         P::Id::RG_Ticket},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(IsRefusal(Write(c.edit, c.type), {GXCore::VXERR_COHER, c.field, nullptr})) << c.what;
    EXPECT_EQ(Count(P::FILE_NUMBER), 0u);

    const long desk = AddCaisse();
    EXPECT_EQ(Write([](P& p) {
                  p.SetN_Devise(3);
                  p.SetRG_Cours(1.5);
              }).code,
              0);
    EXPECT_EQ(Write([&](P& p) { p.SetCA_No(desk); }, 2).code, 0);
    EXPECT_EQ(Count(P::FILE_NUMBER), 2u);
}

TEST_F(Reglement, AnAllocatedPaymentOfKindZeroIsFrozenOneOfKindOneIsNot)
{
    const long kind0 = AddPayment(0);
    const long kind1 = AddPayment(1);
    AddLink(kind0, 1, 0);
    AddLink(kind1, 2, 1);
    const auto before = Counts();

    auto p = Stored(kind0);
    p->SetRG_Montant(250);
    EXPECT_TRUE(IsRefusal(RaisedBy([&] { p->Update(); }), {GXCore::VXERR_COHER, P::Id::RG_No, nullptr}));
    EXPECT_EQ(Stored(kind0)->GetRG_Montant(), 100);
    p = Stored(kind0);
    EXPECT_TRUE(IsRefusal(RaisedBy([&] { p->Delete(); }), {GXCore::VXERR_COHER, P::Id::RG_No, nullptr}));
    EXPECT_EQ(Counts(), before);

    p = Stored(kind1);
    p->SetRG_Montant(250);
    p->Update();
    EXPECT_EQ(Stored(kind1)->GetRG_Montant(), 250);

    // The identity of a payment, in the order tested.
    struct CASE {
        const char* what;
        std::function<void(P&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"payer", [](P& p) { p.SetCT_NumPayeur("CLIENT2"); }, P::Id::CT_NumPayeur},
        {"piece", [](P& p) { p.SetRG_Piece("R2"); }, P::Id::RG_Piece},
        {"type", [](P& p) { p.SetRG_Type(1); }, P::Id::RG_Type},
    };
    for (const CASE& c : cases) {
        auto s = Stored(kind1);
        c.edit(*s);
        EXPECT_TRUE(IsRefusal(RaisedBy([&] { s->Update(); }), {GXCore::VXERR_COHER, c.field, nullptr}))
            << c.what;
    }
    Stored(kind1)->Delete();
    EXPECT_EQ(Count(P::FILE_NUMBER), 1u);
}

TEST_F(Reglement, APieceNumberOncePerType)
{
    EXPECT_EQ(Write([](P& p) { p.SetRG_Piece("R1"); }).code, 0);
    EXPECT_TRUE(
        IsRefusal(Write([](P& p) { p.SetRG_Piece("R1"); }), {GXCore::VXERR_COHER, P::Id::RG_Piece, nullptr}));
    EXPECT_EQ(Write([](P& p) { p.SetRG_Piece("R1"); }, 1).code, 0);
    EXPECT_EQ(Write([](P& p) { p.SetRG_Piece("R10"); }).code, 0);
    EXPECT_EQ(Count(P::FILE_NUMBER), 3u);
}

TEST_F(Reglement, AccountsJournalAndEntryOnlyWhileAnAccountingBaseIsLinked)
{
    const long cashier = AddRepresent("Caissier", 1, 0);
    // Unlinked: only the cash desk and the cashier are looked up.
    EXPECT_EQ(Write([](P& p) {
                  p.SetCT_NumPayeur("INCONNU");
                  p.SetJO_Num("XX");
                  p.SetEC_No(42);
              }).code,
              0);
    EXPECT_TRUE(IsRefusal(Write([](P& p) { p.SetCA_No(5); }), {2433, 0, nullptr}));
    EXPECT_TRUE(IsRefusal(Write([&](P& p) { p.SetRE_NoCaissier(cashier); }), {2427, 0, nullptr}));

    LinkCpta();
    AddJournal("BQ", 2);
    AddJournal("OD", 3);
    AddJournal("VT", 1);
    struct CASE {
        const char* what;
        short type;
        std::function<void(P&)> edit;
        REFUSED refused;
        short table;
    };
    const CASE cases[] = {
        {"an unknown payer", 0, [](P& p) { p.SetCT_NumPayeur("CLIENT9"); }, {2811, 0, "CLIENT9"}, 23000},
        {"a supplier paying as customer",
         0,
         [](P& p) { p.SetCT_NumPayeurOrig("FOUR1"); },
         {2811, 0, "FOUR1"},
         23000},
        {"an unknown account", 1, [](P& p) { p.SetCG_Num("401000"); }, {2814, 0, "401000"}, 23000},
        {"an unknown counterpart", 0, [](P& p) { p.SetCG_NumCont("512000"); }, {2814, 0, "512000"}, 23000},
        {"a sales journal", 0, [](P& p) { p.SetJO_Num("VT"); }, {27703, 0, "VT"}, 27899},
        {"an unknown entry",
         0,
         [](P& p) { p.SetEC_No(42); },
         {GXCore::VXERR_COHER, P::Id::EC_No, nullptr},
         0},
    };
    for (const CASE& c : cases) {
        RAISED r = Write(c.edit, c.type);
        if (c.table == 27899) {
            EXPECT_EQ(r.code, 27703) << c.what;
            EXPECT_NE(r.text.find("VT"), std::string::npos) << c.what << ": " << r.text;
        } else {
            EXPECT_TRUE(IsRefusal(r, c.refused)) << c.what;
        }
    }
    EXPECT_EQ(Count(P::FILE_NUMBER), 1u);
    EXPECT_EQ(Write([](P& p) { p.SetJO_Num("OD"); }).code, 0);
    EXPECT_EQ(Write([](P& p) { p.SetJO_Num("BQ"); }, 1).code, 0);
}

TEST_F(Reglement, SettersRefuseAsFieldErrorsWithoutText)
{
    struct CASE {
        const char* what;
        std::function<void(P&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"method 0", [](P& p) { p.SetN_Reglement(0); }, P::Id::N_Reglement},
        {"type 3", [](P& p) { p.SetRG_Type(3); }, P::Id::RG_Type},
        {"currency 33", [](P& p) { p.SetN_Devise(33); }, P::Id::N_Devise},
        {"kind 8", [](P& p) { p.SetRG_TypeReg(8); }, P::Id::RG_TypeReg},
        {"stub 6", [](P& p) { p.SetRG_Souche(6); }, P::Id::RG_Souche},
        {"allocated 2", [](P& p) { p.SetRG_Impute(2); }, P::Id::RG_Impute},
    };
    for (const CASE& c : cases) {
        P p(&db);
        p.SetRG_Souche(5);
        RAISED r = RaisedBy([&] { c.set(p); });
        EXPECT_TRUE(IsRefusal(r, {GXCore::VXERR_COHER, c.field, nullptr})) << c.what;
        EXPECT_EQ(p.GetRG_Souche(), 5) << c.what;
    }
}

} // namespace
