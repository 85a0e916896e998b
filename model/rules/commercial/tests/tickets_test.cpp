// Archived tickets, lines and payments: cash desk, customer, cashier,
// items and range values; a ticket kept while it has lines or payments.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_caisse.h"
#include "cial/f_lignearchive_indexes.h"
#include "cial/f_represent.h"
#include "cial/f_ticketarchive_indexes.h"
#include "cialrules/f_lignearchiveappl.h"
#include "cialrules/f_reglearchiveappl.h"
#include "cialrules/f_ticketarchiveappl.h"
#include "cpta/f_comptet.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

const PACKEDDATE kDate = PACKEDDATE((126 << 9) | (3 << 5) | 12);

class Tickets : public NEWCIALBASE {
protected:
    long desk = 0, cashier = 0, seller = 0, red = 0, blue = 0;
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        CIAL::CFCAISSE c(&db);
        c.SetCA_Intitule("Caisse 1");
        c.Write();
        desk = c.GetCA_No();
        cashier = AddRepresent("Caisse", 0, 1);
        seller = AddRepresent("Vente", 1, 0);
        AddItem("SIMPLE", 2, 0, 0);
        AddItem("SERIE", 5, 0, 0);
        AddItem("DEUX", 2, 1, 1);
        red = AddRange("DEUX", 0, "Rouge");
        blue = AddRange("DEUX", 1, "Bleu");
    }
    void AddItem(const char* ref, short tracking, short range1, short range2)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_SuiviStock(tracking);
        a.SetAR_Gamme1(range1);
        a.SetAR_Gamme2(range2);
        a.Write();
    }
    long AddRange(const char* ref, short type, const char* value)
    {
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.SetEG_Enumere(value);
        g.Write();
        return g.GetAG_No();
    }
    RAISED WriteTicket(const char* piece, long deskNo, long cashierNo)
    {
        CFTICKETARCHIVEAPPL t(&db);
        t.SetMO_No(deskNo);
        t.SetTA_Piece(piece);
        t.SetCT_Num("COMPTOIR");
        t.SetTA_Date(kDate);
        t.SetRE_NoCaissier(cashierNo);
        return RaisedBy([&] { t.Write(); });
    }
    void Line(CFLIGNEARCHIVEAPPL& l, const char* ref, long range1, long range2, const char* serial = "")
    {
        l.SetTA_Piece("T1");
        l.SetAR_Ref(ref);
        l.SetAG_No1(range1);
        l.SetAG_No2(range2);
        l.SetLS_NoSerie(serial);
        l.SetLA_Qte(1);
    }
    RAISED WritePayment(const char* piece, long deskNo, short currency, double amount)
    {
        CFREGLEARCHIVEAPPL p(&db);
        p.SetTA_Piece(piece);
        p.SetCA_No(deskNo);
        p.SetN_Reglement(1);
        p.SetN_Devise(currency);
        p.SetRA_MontantDev(amount);
        p.SetRA_Date(kDate);
        return RaisedBy([&] { p.Write(); });
    }
};

TEST_F(Tickets, ATicketNeedsItsCashDeskAndACashierInThatRole)
{
    EXPECT_EQ(WriteTicket("T1", desk + 1, 0).code, 2433);
    EXPECT_EQ(WriteTicket("T1", desk, seller).code, 2427);
    EXPECT_EQ(WriteTicket("T1", desk, 999).code, 2427);
    EXPECT_TRUE(RefusedOn(WriteTicket("T1", 0, 0), CFTICKETARCHIVEAPPL::Id::MO_No));
    EXPECT_EQ(Count(CFTICKETARCHIVEAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteTicket("T1", desk, 0).code, 0);
    EXPECT_EQ(WriteTicket("T2", desk, cashier).code, 0);

    // A rewrite that leaves the cashier as it was does not test it again.
    CIAL::CFREPRESENT person(&db);
    db.ReadRepresent(cashier, &person);
    person.SetRE_Caissier(0);
    person.Update();
    CFTICKETARCHIVEAPPL t(&db);
    ASSERT_TRUE(db.ReadTicketArchive("T2", &t));
    t.SetTA_Heure(HMSTIME{0, 30, 10});
    EXPECT_EQ(RaisedBy([&] { t.Update(); }).code, 0);
}

TEST_F(Tickets, ALineFitsItsTicketItemAndRanges)
{
    ASSERT_EQ(WriteTicket("T1", desk, 0).code, 0);
    using L = CFLIGNEARCHIVEAPPL;
    struct CASE {
        const char* what;
        std::function<void(L&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"no ticket",
         [&](L& l) {
             Line(l, "SIMPLE", 0, 0);
             l.SetTA_Piece("T9");
         },
         2486, 0},
        {"no item", [&](L& l) { Line(l, "AUCUN", 0, 0); }, 2853, 0},
        {"first range only", [&](L& l) { Line(l, "DEUX", red, 0); }, GXCore::VXERR_COHER, L::Id::AG_No1},
        {"range on a plain item", [&](L& l) { Line(l, "SIMPLE", red, 0); }, GXCore::VXERR_COHER,
         L::Id::AG_No1},
        {"ranges swapped", [&](L& l) { Line(l, "DEUX", blue, red); }, 2447, 0},
        {"serial of an untracked item", [&](L& l) { Line(l, "SIMPLE", 0, 0, "S1"); }, GXCore::VXERR_COHER,
         L::Id::LS_NoSerie},
        {"serial without item", [&](L& l) { Line(l, "", 0, 0, "S1"); }, GXCore::VXERR_COHER, L::Id::AR_Ref},
        {"an unknown salesperson",
         [&](L& l) {
             Line(l, "SIMPLE", 0, 0);
             l.SetRE_No(999);
         },
         2427, 0},
    };
    for (const CASE& c : cases) {
        L l(&db);
        c.set(l);
        RAISED raised = RaisedBy([&] { l.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_EQ(raised.field, c.field) << c.what;
        if (c.code > 0) {
            EXPECT_FALSE(raised.text.empty()) << c.what;
        }
    }
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);

    L line(&db);
    Line(line, "DEUX", red, blue);
    line.SetRE_No(seller);
    line.Write();
    L serial(&db);
    Line(serial, "SERIE", 0, 0, "S1");
    serial.SetLA_Ligne(2);
    serial.Write();
    // The item of an archived line stays; its quantity may change.
    line.SetLA_Qte(3);
    EXPECT_EQ(RaisedBy([&] { line.Update(); }).code, 0);
    line.SetAR_Ref("SIMPLE");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { line.Update(); }), L::Id::AR_Ref));
}

TEST_F(Tickets, APaymentNeedsItsTicketAndCashDeskAndATicketStaysWhilePaid)
{
    ASSERT_EQ(WriteTicket("T1", desk, 0).code, 0);
    EXPECT_EQ(WritePayment("T9", desk, 0, 0).code, 2486);
    EXPECT_EQ(WritePayment("T1", desk + 1, 0, 0).code, 2433);
    EXPECT_TRUE(RefusedOn(WritePayment("T1", desk, 3, 12.5), CFREGLEARCHIVEAPPL::Id::RA_MontantDev));
    EXPECT_EQ(Count(CFREGLEARCHIVEAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WritePayment("T1", desk, 0, 12.5).code, 0);

    CFTICKETARCHIVEAPPL t(&db);
    ASSERT_TRUE(db.ReadTicketArchive("T1", &t));
    RAISED raised = RaisedBy([&] { t.Delete(); });
    EXPECT_EQ(raised.code, 2808);
    EXPECT_NE(raised.text.find("T1"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFTICKETARCHIVEAPPL::FILE_NUMBER), 1u);
}

TEST_F(Tickets, SettersRefuseOutOfRangeValues)
{
    CFLIGNEARCHIVEAPPL l(&db);
    CFREGLEARCHIVEAPPL p(&db);
    using L = CFLIGNEARCHIVEAPPL;
    struct CASE {
        std::function<void()> set;
        unsigned short field;
        bool withText;
    };
    const CASE cases[] = {
        {[&] { l.SetAR_Ref("art"); }, L::Id::AR_Ref, true},
        {[&] { l.SetLS_NoSerie("S 1"); }, L::Id::LS_NoSerie, true},
        {[&] { l.SetLA_TTC(2); }, L::Id::LA_TTC, false},
        {[&] { l.SetREM_Type(0, 3); }, L::Id::REM_Type, false},
        {[&] { l.SetLA_TypeTaux2(3); }, L::Id::LA_TypeTaux2, false},
        {[&] { l.SetLA_TypeTaxe3(5); }, L::Id::LA_TypeTaxe3, false},
        {[&] { l.SetLA_TRemExep(-1); }, L::Id::LA_TRemExep, false},
        {[&] { l.SetLA_Valorise(2); }, L::Id::LA_Valorise, false},
        {[&] { p.SetN_Devise(33); }, CFREGLEARCHIVEAPPL::Id::N_Devise, false},
        {[&] { p.SetN_Reglement(0); }, CFREGLEARCHIVEAPPL::Id::N_Reglement, false},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.field;
        EXPECT_EQ(raised.text.empty(), !c.withText) << c.field;
    }
}

class TicketsLinked : public WITHCPTA<Tickets> {
protected:
    void SetUp() override
    {
        Tickets::SetUp();
        CreateCpta();
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(TicketsLinked, TheCustomerIsACustomerAccountOfTheLinkedBase)
{
    RAISED raised = WriteTicket("T1", desk, 0);
    EXPECT_EQ(raised.code, 2811);
    EXPECT_NE(raised.text.find("COMPTOIR"), std::string::npos) << raised.text;
    CPTA::CFCOMPTET t(&cpta);
    t.SetCT_Num("COMPTOIR");
    t.Write();
    EXPECT_EQ(WriteTicket("T1", desk, 0).code, 0);
}

} // namespace
