// Cash desks, cashiers, display messages and keyboard keys: what each
// refuses, on which field or with which message and text, with and without
// a linked accounting base, and that a refusal leaves the files as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_afficheur_indexes.h"
#include "cial/f_afficheurcaisse_indexes.h"
#include "cial/f_article.h"
#include "cial/f_caisse_indexes.h"
#include "cial/f_caissecaissier_indexes.h"
#include "cial/f_clavier_indexes.h"
#include "cial/f_creglement.h"
#include "cial/f_depot.h"
#include "cial/f_docentete.h"
#include "cial/f_reglearchive.h"
#include "cial/f_represent.h"
#include "cial/f_ticketarchive.h"
#include "cialrules/f_afficheurappl.h"
#include "cialrules/f_afficheurcaisseappl.h"
#include "cialrules/f_caisseappl.h"
#include "cialrules/f_caissecaissierappl.h"
#include "cialrules/f_clavierappl.h"
#include "cpta/f_comptet.h"
#include "cpta/f_journaux.h"
#include "gxtk/text/dates.h"
#include "refusal_check.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

using C = CFCAISSEAPPL;

// Empties a text through the image, where no setter refuses it.
void Blank(VodexObjet::CVXRECORD& r, size_t offset)
{
    static_cast<char*>(r.GetImage())[offset] = 0;
}

class CashDesks : public NEWCIALBASE {
protected:
    long depot = 0, seller = 0, cashier = 0, both = 0;
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        depot = AddDepot("Magasin");
        seller = AddRepresent("VENDEUR", 1, 0);
        cashier = AddRepresent("CAISSIER", 0, 1);
        both = AddRepresent("LES DEUX", 1, 1);
    }
    void Fill(C& c, const char* title = "Caisse 1")
    {
        c.Initialize();
        c.SetCA_Intitule(title);
        c.SetDE_No(depot);
        c.SetRE_No(seller);
        c.SetRE_NoCaissier(cashier);
        c.SetCT_Num("CLIENT1");
        c.SetJO_Num("CAI");
    }
    long AddCashDesk(const char* title)
    {
        C c(&db);
        Fill(c, title);
        c.Write();
        return c.GetCA_No();
    }
    void ReadCashDesk(C& c, long caNo) { ASSERT_TRUE(db.ReadCaisse(caNo, &c)); }
    FILESNAPSHOT Snapshot() { return FILESNAPSHOT(db, {CIAL::CICS_NO::INDEX_NUMBER}); }
};

class CashDesksLinked : public WITHCPTA<CashDesks> {
protected:
    void SetUp() override
    {
        CashDesks::SetUp();
        CreateCpta();
        AddThirdParty("CLIENT1", 0);
        AddThirdParty("FOURN1", 1);
        for (auto [num, type] : {std::pair<const char*, short>{"CAI", 2}, {"BQ", 3}}) {
            CPTA::CFJOURNAUX j(&cpta);
            j.SetJO_Num(num);
            j.SetJO_Type(type);
            j.Write();
        }
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(CashDesks, ACashDeskNeedsItsFieldsAndGetsTodayForAnInvalidCreationDate)
{
    struct CASE {
        const char* what;
        std::function<void(C&)> set;
        unsigned short field;
    } const cases[] = {
        {"no title", [](C& c) { c.SetCA_Intitule(""); }, C::Id::CA_Intitule},
        {"no depot", [](C& c) { c.SetDE_No(0); }, C::Id::DE_No},
        {"no account", [](C& c) { Blank(c, C::Off::CT_Num); }, C::Id::CT_Num},
        {"no journal", [](C& c) { Blank(c, C::Off::JO_Num); }, C::Id::JO_Num},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        C desk(&db);
        Fill(desk);
        c.set(desk);
        RAISED raised = RaisedBy([&] { desk.Write(); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what << ": " << raised.code << " " << raised.field;
        EXPECT_EQ(raised.text, "") << c.what;
    }
    files.ExpectUnchanged("incomplete cash desks");

    C desk(&db);
    Fill(desk);
    EXPECT_EQ(desk.GetCA_DateCreation(), DateToday(nullptr, nullptr));
    Blank(desk, C::Off::CA_DateCreation); // the setter refuses 0
    Blank(desk, C::Off::CA_DateCreation + 1);
    ASSERT_EQ(desk.GetCA_DateCreation(), 0);
    desk.Write();
    C stored(&db);
    ReadCashDesk(stored, desk.GetCA_No());
    EXPECT_EQ(stored.GetCA_DateCreation(), DateToday(nullptr, nullptr));
}

TEST_F(CashDesks, TheDepotAndTheRepresentativesInTheirRolesMustExist)
{
    struct CASE {
        const char* what;
        std::function<void(C&)> set;
        short code;
    } const cases[] = {
        {"missing depot", [&](C& c) { c.SetDE_No(depot + 10); }, 2852},
        {"salesperson who only cashes", [&](C& c) { c.SetRE_No(cashier); }, 2427},
        {"missing salesperson", [&](C& c) { c.SetRE_No(both + 10); }, 2427},
        {"cashier who only sells", [&](C& c) { c.SetRE_NoCaissier(seller); }, 2427},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        C desk(&db);
        Fill(desk);
        c.set(desk);
        RAISED raised = RaisedBy([&] { desk.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_FALSE(raised.text.empty()) << c.what;
    }
    files.ExpectUnchanged("cash desks with bad references");
    // Without an accounting base the account and journal are not looked up.
    C desk(&db);
    Fill(desk);
    desk.SetCT_Num("INCONNU");
    desk.SetRE_No(0);
    desk.SetRE_NoCaissier(both);
    EXPECT_EQ(RaisedBy([&] { desk.Write(); }).code, 0);
}

TEST_F(CashDesks, AnUpdateTestsOnlyTheReferencesThatChanged)
{
    const long caNo = AddCashDesk("Caisse 1");
    CIAL::CFDEPOT gone(&db);
    ASSERT_TRUE(db.ReadDepot(depot, &gone));
    gone.Delete(); // no rules: the cash desk keeps a depot since removed
    C desk(&db);
    ReadCashDesk(desk, caNo);
    desk.SetCA_Intitule("Caisse principale");
    EXPECT_EQ(RaisedBy([&] { desk.Update(); }).code, 0);
    desk.SetRE_No(cashier);
    FILESNAPSHOT files = Snapshot();
    EXPECT_EQ(RaisedBy([&] { desk.Update(); }).code, 2427);
    files.ExpectUnchanged("changed salesperson");
}

TEST_F(CashDesksLinked, WithAnAccountingBaseTheAccountIsACustomerAndTheJournalOfType2)
{
    struct CASE {
        const char* what;
        const char* account;
        const char* journal;
        short code;
        const char* argument;
    } const cases[] = {
        {"missing account", "CLIENT9", "CAI", 2811, "CLIENT9"},
        {"supplier account", "FOURN1", "CAI", 2811, "FOURN1"},
        {"journal of type 3", "CLIENT1", "BQ", 27703, "BQ"},
        {"missing journal", "CLIENT1", "VTE", 27703, "VTE"},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        C desk(&db);
        Fill(desk);
        desk.SetCT_Num(c.account);
        desk.SetJO_Num(c.journal);
        RAISED raised = RaisedBy([&] { desk.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_TRUE(Has(raised.text, c.argument)) << c.what << ": " << raised.text;
    }
    files.ExpectUnchanged("cash desks with bad accounts");
    EXPECT_NE(AddCashDesk("Caisse 1"), 0);
}

TEST_F(CashDesks, ACashDeskAnythingRefersToStaysAndTheRefusalNamesIt)
{
    struct CASE {
        const char* what;
        std::function<void(long)> seed;
        short code;
        const char* argument;
    } const cases[] = {
        {"document",
         [&](long caNo) {
             CIAL::CFDOCENTETE d(&db);
             d.SetDO_Type(30);
             d.SetDO_Piece("T000042");
             d.SetCA_No(caNo);
             d.Write();
         },
         2463, "T000042"},
        {"payment",
         [&](long caNo) {
             CIAL::CFCREGLEMENT r(&db);
             r.SetCA_No(caNo);
             r.Write();
         },
         2464, nullptr},
        {"archived ticket",
         [&](long caNo) {
             CIAL::CFTICKETARCHIVE t(&db);
             t.SetTA_Piece("TA1");
             t.SetMO_No(caNo);
             t.Write();
         },
         2465, nullptr},
        {"display message",
         [&](long caNo) {
             CIAL::CFAFFICHEURCAISSE m(&db);
             m.SetMO_No(caNo);
             m.SetAC_Texte("Bonjour");
             m.SetAC_NumOrdre(1);
             m.Write();
         },
         2466, nullptr},
        {"cashier",
         [&](long caNo) {
             CIAL::CFCAISSECAISSIER l(&db);
             l.SetCA_No(caNo);
             l.SetRE_No(cashier);
             l.Write();
         },
         2466, nullptr},
        {"archived ticket payment",
         [&](long caNo) {
             CIAL::CFREGLEARCHIVE r(&db);
             r.SetTA_Piece("TA2");
             r.SetCA_No(caNo);
             r.Write();
         },
         2465, nullptr},
    };
    const long free = AddCashDesk("Libre");
    for (const CASE& c : cases) {
        const long caNo = AddCashDesk(c.what);
        c.seed(caNo);
        C desk(&db);
        ReadCashDesk(desk, caNo);
        desk.SetCA_No(free); // edited since the read: the stored cash desk counts
        FILESNAPSHOT files = Snapshot();
        RAISED raised = RaisedBy([&] { desk.Delete(); });
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_TRUE(Has(raised.text, c.what)) << raised.text;
        if (c.argument) {
            EXPECT_TRUE(Has(raised.text, c.argument)) << raised.text;
        }
        files.ExpectUnchanged(c.what);
    }
    C desk(&db);
    ReadCashDesk(desk, free);
    desk.Delete();
    EXPECT_FALSE(db.ReadCaisse(free));
}

TEST_F(CashDesks, SettersRefuseWithTheFieldTextAndKeepTheValue)
{
    C c(&db);
    Fill(c);
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
    } const cases[] = {
        {"empty account", [&] { c.SetCT_Num(""); }, C::Id::CT_Num},
        {"lower-case account", [&] { c.SetCT_Num("client"); }, C::Id::CT_Num},
        {"18-character account", [&] { c.SetCT_Num("ABCDEFGHIJKLMNOPQR"); }, C::Id::CT_Num},
        {"empty journal", [&] { c.SetJO_Num(""); }, C::Id::JO_Num},
        {"7-character journal", [&] { c.SetJO_Num("ABCDEFG"); }, C::Id::JO_Num},
        {"identification 2", [&] { c.SetCA_IdentifCaissier(2); }, C::Id::CA_IdentifCaissier},
        {"creation date 0", [&] { c.SetCA_DateCreation(0); }, C::Id::CA_DateCreation},
        {"counter 0", [&] { c.SetN_Comptoir(0); }, C::Id::N_Comptoir},
        {"counter 11", [&] { c.SetN_Comptoir(11); }, C::Id::N_Comptoir},
        {"keyboard 0", [&] { c.SetN_Clavier(0); }, C::Id::N_Clavier},
        {"display lines 1000", [&] { c.SetCA_LignesAfficheur(1000); }, C::Id::CA_LignesAfficheur},
        {"display columns -1", [&] { c.SetCA_ColonnesAfficheur(-1); }, C::Id::CA_ColonnesAfficheur},
        {"ticket 2", [&] { c.SetCA_ImpTicket(2); }, C::Id::CA_ImpTicket},
        {"seller entry 2", [&] { c.SetCA_SaisieVendeur(2); }, C::Id::CA_SaisieVendeur},
        {"numbering 5", [&] { c.SetCA_Souche(5); }, C::Id::CA_Souche},
    };
    const std::string before(static_cast<const char*>(c.GetImage()), C::IMAGE_SIZE);
    for (const CASE& k : cases) {
        RAISED raised = RaisedBy(k.set);
        EXPECT_TRUE(RefusedOn(raised, k.field)) << k.what;
        EXPECT_EQ(raised.text, FieldText()) << k.what;
    }
    EXPECT_EQ(std::string(static_cast<const char*>(c.GetImage()), C::IMAGE_SIZE), before);
    c.SetJO_Num("ABCDEF");
    c.SetN_Clavier(10);
    c.SetCA_LignesAfficheur(999);
}

TEST_F(CashDesks, ACashierLinkNeedsTheCashDeskAndACashier)
{
    const long caNo = AddCashDesk("Caisse 1");
    struct CASE {
        long desk, represent;
        short code;
    } const cases[] = {
        {caNo + 10, cashier, 2433},
        {caNo, seller, 2427},
        {caNo, both + 10, 2427},
    };
    FILESNAPSHOT files(db, {CIAL::CICC_CAISSE::INDEX_NUMBER, CIAL::CICS_NO::INDEX_NUMBER});
    for (const CASE& c : cases) {
        CFCAISSECAISSIERAPPL l(&db);
        l.SetCA_No(c.desk);
        l.SetRE_No(c.represent);
        EXPECT_EQ(RaisedBy([&] { l.Write(); }).code, c.code) << c.desk << " " << c.represent;
    }
    files.ExpectUnchanged("cashier links");
    CFCAISSECAISSIERAPPL l(&db);
    l.SetCA_No(caNo);
    l.SetRE_No(both);
    l.Write();
    l.SetRE_No(seller);
    EXPECT_EQ(RaisedBy([&] { l.Update(); }).code, 2427);
    l.SetRE_No(cashier);
    l.Update();
    l.Delete();
    EXPECT_EQ(db.GetFile(CFCAISSECAISSIERAPPL::FILE_NUMBER).GetNbElem(), 0u);
}

TEST_F(CashDesks, DisplayMessagesHaveOneOrderNumberEachInTheirScope)
{
    CFAFFICHEURAPPL general(&db);
    general.SetAF_Texte("Bienvenue");
    general.SetAF_NumOrdre(1);
    general.Write();
    CFAFFICHEURAPPL second(&db);
    second.SetAF_Texte("Merci");
    second.SetAF_NumOrdre(1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { second.Write(); }), CFAFFICHEURAPPL::Id::AF_NumOrdre));
    second.SetAF_NumOrdre(2);
    second.Write();
    second.SetAF_Texte("Merci, à bientôt");
    second.Update(); // its own number
    CFAFFICHEURAPPL empty(&db);
    RAISED noText = RaisedBy([&] { empty.Write(); });
    EXPECT_TRUE(RefusedOn(noText, CFAFFICHEURAPPL::Id::AF_Texte));
    EXPECT_EQ(noText.text, "");

    const long one = AddCashDesk("Caisse 1");
    const long two = AddCashDesk("Caisse 2");
    auto message = [&](long desk, short order) {
        CFAFFICHEURCAISSEAPPL m(&db);
        m.SetMO_No(desk);
        m.SetAC_Texte("Promotion");
        m.SetAC_NumOrdre(order);
        return RaisedBy([&] { m.Write(); });
    };
    EXPECT_EQ(message(two + 10, 1).code, 2433);
    EXPECT_EQ(message(one, 1).code, 0);
    EXPECT_EQ(message(two, 1).code, 0) << "another cash desk";
    FILESNAPSHOT files(db, {CIAL::CIAC_ORDRE::INDEX_NUMBER});
    EXPECT_TRUE(RefusedOn(message(one, 1), CFAFFICHEURCAISSEAPPL::Id::AC_NumOrdre));
    files.ExpectUnchanged("duplicate order number");
    // Moved to the other cash desk under the same number: not tested again.
    CFAFFICHEURCAISSEAPPL m(&db);
    dynamic_cast<CIAL::CIAC_ORDRE&>(db.GetIndex(CIAL::CIAC_ORDRE::INDEX_NUMBER)).ReadEqual(m, one, 1);
    m.SetMO_No(two);
    EXPECT_EQ(RaisedBy([&] { m.Update(); }).code, 0);
    m.SetMO_No(two + 10);
    EXPECT_EQ(RaisedBy([&] { m.Update(); }).code, 2433);
}

class Keyboards : public CashDesks {
protected:
    RAISED WriteKey(short function, short interesse, const char* item, long represent, short shortcut)
    {
        CFCLAVIERAPPL k(&db);
        k.SetN_Clavier(1);
        k.SetCL_Fonction(function);
        k.SetCL_Interesse(interesse);
        k.SetAR_Ref(item);
        k.SetRE_No(represent);
        k.SetCL_Raccourci(shortcut);
        return RaisedBy([&] { k.Write(); });
    }
};

TEST_F(Keyboards, WhatAKeyCarriesDependsOnItsFunction)
{
    CIAL::CFARTICLE a(&db);
    a.SetAR_Ref("CAFE");
    a.Write();
    struct CASE {
        short function, interesse;
        const char* item;
        long represent;
        unsigned short field;
    } const cases[] = {
        {0, 47, "", 0, CFCLAVIERAPPL::Id::CL_Interesse}, {3, 33, "", 0, CFCLAVIERAPPL::Id::CL_Interesse},
        {4, 31, "", 0, CFCLAVIERAPPL::Id::CL_Interesse}, {1, 1, "", 0, CFCLAVIERAPPL::Id::CL_Interesse},
        {0, -1, "", 0, CFCLAVIERAPPL::Id::CL_Interesse}, {0, 1, "", 1, CFCLAVIERAPPL::Id::RE_No},
        {1, 0, "CAFE", 1, CFCLAVIERAPPL::Id::AR_Ref},
    };
    FILESNAPSHOT files(db, {CIAL::CICL_FONCTION::INDEX_NUMBER});
    for (const CASE& c : cases) {
        RAISED raised = WriteKey(c.function, c.interesse, c.item, c.represent, 1);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.function << " " << c.interesse;
        EXPECT_EQ(raised.text, "");
    }
    files.ExpectUnchanged("keys carrying the wrong data");
    EXPECT_EQ(WriteKey(0, 46, "", 0, 1).code, 0);
    EXPECT_EQ(WriteKey(3, 32, "", 0, 2).code, 0);
    EXPECT_EQ(WriteKey(4, 30, "", 0, 3).code, 0);
    EXPECT_EQ(WriteKey(2, 0, "CAFE", 0, 4).code, 0);
}

TEST_F(Keyboards, AKeyNamesExistingRecordsAndIsUniqueByFunctionAndByShortcut)
{
    CIAL::CFARTICLE a(&db);
    a.SetAR_Ref("CAFE");
    a.Write();
    EXPECT_EQ(WriteKey(1, 0, "", cashier, 1).code, 0) << "a key's representative needs no role";
    FILESNAPSHOT files(db, {CIAL::CICL_FONCTION::INDEX_NUMBER});
    struct CASE {
        short function;
        const char* item;
        long represent;
        short shortcut;
        short code;
        unsigned short field;
    } const cases[] = {
        {1, "", both + 10, 2, 2427, 0},
        {2, "THE", 0, 2, 2853, 0},
        {1, "", cashier, 2, GXCore::VXERR_COHER, CFCLAVIERAPPL::Id::CL_Fonction},
        {1, "", seller, 1, GXCore::VXERR_COHER, CFCLAVIERAPPL::Id::CL_Raccourci},
    };
    for (const CASE& c : cases) {
        RAISED raised = WriteKey(c.function, 0, c.item, c.represent, c.shortcut);
        EXPECT_EQ(raised.code, c.code) << c.function << " " << c.shortcut;
        EXPECT_EQ(raised.field, c.field) << c.function << " " << c.shortcut;
    }
    EXPECT_TRUE(Has(WriteKey(2, 0, "THE", 0, 2).text, "THE"));
    files.ExpectUnchanged("duplicate keys");

    CFCLAVIERAPPL k(&db);
    dynamic_cast<CIAL::CICL_RACC&>(db.GetIndex(CIAL::CICL_RACC::INDEX_NUMBER)).ReadEqual(k, 1, 1, 0);
    k.SetCL_Affiche(1);
    EXPECT_EQ(RaisedBy([&] { k.Update(); }).code, 0) << "the key found is the key itself";
    ASSERT_EQ(WriteKey(2, 0, "CAFE", 0, 2).code, 0);
    k.SetCL_Raccourci(2);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { k.Update(); }), CFCLAVIERAPPL::Id::CL_Raccourci));
}

TEST_F(Keyboards, SettersRefuseWithoutTextButTheItemWithIt)
{
    CFCLAVIERAPPL k(&db);
    struct CASE {
        std::function<void()> set;
        unsigned short field;
        bool text;
    } const cases[] = {
        {[&] { k.SetN_Clavier(11); }, CFCLAVIERAPPL::Id::N_Clavier, false},
        {[&] { k.SetCL_Fonction(5); }, CFCLAVIERAPPL::Id::CL_Fonction, false},
        {[&] { k.SetCL_Affiche(2); }, CFCLAVIERAPPL::Id::CL_Affiche, false},
        {[&] { k.SetAR_Ref("café"); }, CFCLAVIERAPPL::Id::AR_Ref, true},
        {[&] { k.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, CFCLAVIERAPPL::Id::AR_Ref, true},
    };
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.field;
        EXPECT_EQ(raised.text, c.text ? FieldText() : std::string()) << c.field;
    }
    k.SetN_Clavier(0);
    k.SetAR_Ref("A-1/B");
    EXPECT_STREQ(k.GetAR_Ref(), "A-1/B");
}

} // namespace
