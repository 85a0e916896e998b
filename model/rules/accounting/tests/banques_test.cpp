// Banks, their accounts and contacts: the account structures, the bank and
// treasury journal of an account, what keeps a bank or an account.
#include <functional>
#include <string>

#include "cpta/f_banque_indexes.h"
#include "cpta/f_contactb.h"
#include "cpta/f_ebanque_indexes.h"
#include "cpta/f_extrait.h"
#include "cpta/f_financier.h"
#include "cpta/f_journaux.h"
#include "cptarules/f_banqueappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using A = CFEBANQUEAPPL;

class Banks : public CNEWBASE {
protected:
    std::string Name() const override { return "banques.qcx"; }

    void Bank(long no, const char* abrege)
    {
        CFBANQUE b(&db);
        b.SetBQ_No(no);
        b.SetBQ_Abrege(abrege);
        b.SetBQ_Intitule("Banque du Centre");
        b.Write();
    }
    A Account(long bank, long no, const char* journal = "")
    {
        A a(&db);
        a.Initialize();
        a.SetBQ_No(bank);
        a.SetEB_No(no);
        a.SetEB_Abrege(("CPT" + std::to_string(no)).c_str());
        a.SetEB_Banque("30004");
        a.SetEB_Guichet("00001");
        a.SetEB_Compte(("0000000000" + std::to_string(no)).c_str());
        a.SetJO_Num(journal);
        return a;
    }
    void Stored(A& a, long no) { IndexOf<CIEB_NO>(db).ReadEqual(a, no); }
    void Statement(long account)
    {
        CFEXTRAIT e(&db);
        e.SetEX_No(account);
        e.SetEB_No(account);
        e.SetEX_Reference("R1");
        e.Write();
    }
    void Financial(const char* journal)
    {
        CFFINANCIER f(&db);
        f.SetFI_No(1);
        f.SetFI_Date(Date(2026, 3, 1));
        f.SetJO_Num(journal);
        f.Write();
    }
    std::string Accounts() { return Snapshot(db, CFEBANQUE::FILE_NUMBER); }
};

TEST_F(Banks, AnAccountHasTheDetailsOfItsStructure)
{
    Bank(1, "BDC");
    struct CASE {
        const char* what;
        std::function<void(A&)> set;
        short code;
    };
    const CASE cases[] = {
        {"structure 0 without branch", [](A& a) { a.SetEB_Guichet(""); }, kLength},
        {"structure 1 without account",
         [](A& a) {
             a.SetEB_Struct(1);
             a.SetEB_Compte("");
         },
         kLength},
        {"structure 2 with a bank code",
         [](A& a) {
             a.SetEB_Struct(2);
             a.SetEB_Guichet("");
         },
         kLength},
        {"structure 3 with a branch",
         [](A& a) {
             a.SetEB_Struct(3);
             a.SetEB_Banque("");
         },
         kLength},
        {"no short name", [](A& a) { a.SetEB_Abrege(""); }, kLength},
        {"structure 2, the account alone",
         [](A& a) {
             a.SetEB_Struct(2);
             a.SetEB_Banque("");
             a.SetEB_Guichet("");
         },
         0},
    };
    long no = 0;
    for (const CASE& c : cases) {
        A a = Account(1, ++no);
        c.set(a);
        const std::string before = Accounts();
        const REFUSAL r = RefusalOf([&] { a.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(Accounts(), before) << c.what;
        }
    }
}

TEST_F(Banks, AnAccountNeedsItsBankThenATreasuryJournal)
{
    AddJournal("BQ", 2);
    AddJournal("VT", 1);
    struct CASE {
        const char* what;
        long bank;
        const char* journal;
        short code;
        const char* arg;
    };
    const CASE cases[] = {
        {"unknown bank before an unknown journal", 9, "XX", 27821, nullptr},
        {"unknown journal", 1, "XX", 27703, "XX"},
        {"sales journal", 1, "VT", 27822, "VT"},
        {"treasury journal", 1, "BQ", 0, nullptr},
    };
    Bank(1, "BDC");
    long no = 0;
    for (const CASE& c : cases) {
        A a = Account(c.bank, ++no, c.journal);
        const std::string before = Accounts();
        const REFUSAL r = RefusalOf([&] { a.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
            if (c.arg) {
                EXPECT_TRUE(Has(r, c.arg)) << c.what << ": " << r.text;
            }
            EXPECT_EQ(Accounts(), before) << c.what;
        }
    }
    // A rewrite tests only that the journal exists.
    A a(&db);
    Stored(a, 4);
    a.SetJO_Num("VT");
    EXPECT_EQ(RefusalOf([&] { a.Update(); }).code, 0);
    a.SetBQ_No(2);
    Bank(2, "AUT");
    EXPECT_EQ(RefusalOf([&] { a.Update(); }).code, 27823);
}

TEST_F(Banks, TheCurrencyAndJournalOfAnAccountInUseStay)
{
    Bank(1, "BDC");
    AddJournal("BQ", 2);
    AddJournal("BQ2", 2);
    Account(1, 1, "BQ").Write();
    A a(&db);
    Stored(a, 1);
    a.SetN_Devise(2);
    EXPECT_EQ(RefusalOf([&] { a.Update(); }).code, 0);

    Statement(1);
    Stored(a, 1);
    a.SetN_Devise(3);
    std::string before = Accounts();
    EXPECT_EQ(RefusalOf([&] { a.Update(); }).code, 27824);
    EXPECT_EQ(Accounts(), before);

    Financial("BQ");
    Stored(a, 1);
    a.SetJO_Num("BQ2");
    EXPECT_EQ(RefusalOf([&] { a.Update(); }).code, 27839);
    EXPECT_EQ(Accounts(), before);
}

TEST_F(Banks, WhatKeepsABankOrAnAccount)
{
    Bank(1, "BDC");
    Bank(2, "AUT");
    Bank(3, "LIBRE");
    AddJournal("BQ", 2);
    Account(1, 1, "BQ").Write();
    CFCONTACTBAPPL contact(&db);
    contact.SetBQ_No(2);
    contact.SetCB_Nom("Martin");
    contact.Write();

    const struct {
        long bank;
        short code;
    } banks[] = {{1, 27819}, {2, 27820}, {3, 0}};
    for (const auto& c : banks) {
        CFBANQUEAPPL b(&db);
        IndexOf<CIBQ_NO>(db).ReadEqual(b, c.bank);
        const std::string before = Snapshot(db, CFBANQUE::FILE_NUMBER);
        const REFUSAL r = RefusalOf([&] { b.Delete(); });
        EXPECT_EQ(r.code, c.code) << c.bank;
        if (c.code) {
            EXPECT_EQ(r.text,
                      Ansi(c.code == 27819 ? "La banque BDC (Banque du Centre) a des comptes bancaires !"
                                           : "La banque AUT (Banque du Centre) a des contacts !"));
            EXPECT_EQ(Snapshot(db, CFBANQUE::FILE_NUMBER), before);
        }
    }

    Statement(1);
    A a(&db);
    Stored(a, 1);
    EXPECT_EQ(RefusalOf([&] { a.Delete(); }).code, 27825);
    Account(1, 2, "BQ").Write();
    Financial("BQ");
    Stored(a, 2);
    EXPECT_EQ(RefusalOf([&] { a.Delete(); }).code, 28908);
    EXPECT_EQ(db.GetFile(CFEBANQUE::FILE_NUMBER).GetNbElem(), 2u);

    CFCONTACTBAPPL orphan(&db);
    orphan.SetBQ_No(9);
    orphan.SetCB_Nom("Durand");
    EXPECT_EQ(RefusalOf([&] { orphan.Write(); }).code, 27821);
}

TEST_F(Banks, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
        short code;
    };
    CFBANQUEAPPL b(&db);
    A a(&db);
    CFCONTACTBAPPL c(&db);
    const CASE cases[] = {
        {"remittance mode 3", [&] { b.SetBQ_ModeRemise(3); }, CFBANQUEAPPL::Id::BQ_ModeRemise, kCoher},
        {"agreement on 31 April", [&] { b.SetBQ_DaillyDateConv(Date(2026, 4, 31)); },
         CFBANQUEAPPL::Id::BQ_DaillyDateConv, kCoher},
        {"BIC of 12", [&] { b.SetBQ_BIC("ABCDEFGHIJKL"); }, CFBANQUEAPPL::Id::BQ_BIC, kLength},
        {"identifier of 17", [&] { b.SetBQ_CodeIdent("12345678901234567"); }, CFBANQUEAPPL::Id::BQ_CodeIdent,
         kLength},
        {"remittance 4", [&] { b.SetBQ_Remise(4); }, CFBANQUEAPPL::Id::BQ_Remise, kCoher},
        {"ordering party address 2", [&] { b.SetBQ_DOAdresse(2); }, CFBANQUEAPPL::Id::BQ_DOAdresse, kCoher},
        {"intermediary country -1", [&] { b.SetBQ_BIPays(-1); }, CFBANQUEAPPL::Id::BQ_BIPays, kCoher},
        {"one file per transfer 2", [&] { b.SetBQ_FichierVir(2); }, CFBANQUEAPPL::Id::BQ_FichierVir, kCoher},
        {"bank code of 15", [&] { a.SetEB_Banque("123456789012345"); }, A::Id::EB_Banque, kLength},
        {"key of 3", [&] { a.SetEB_Cle("123"); }, A::Id::EB_Cle, kLength},
        {"journal of 7", [&] { a.SetJO_Num("ABCDEFG"); }, A::Id::JO_Num, kLength},
        {"structure 4", [&] { a.SetEB_Struct(4); }, A::Id::EB_Struct, kCoher},
        {"currency 0", [&] { a.SetN_Devise(0); }, A::Id::N_Devise, kCoher},
        {"short name in lower case", [&] { a.SetEB_Abrege("cpt"); }, A::Id::EB_Abrege, kCoher},
        {"IBAN of 35", [&] { a.SetEB_IBAN("FR76300040000100000000000000000000X"); }, A::Id::EB_IBAN, kCoher},
        {"department 31", [&] { c.SetN_Service(31); }, CFCONTACTBAPPL::Id::N_Service, kCoher},
    };
    for (const CASE& k : cases) {
        const REFUSAL r = RefusalOf(k.set);
        EXPECT_EQ(r.code, k.code) << k.what;
        EXPECT_EQ(r.field, k.field) << k.what;
    }
    a.Initialize();
    EXPECT_EQ(a.GetN_Devise(), 1);
    a.SetEB_IBAN("FR7630004000010000000000000000000X");
    b.SetBQ_BIC("BNPAFRPPXXX");
    c.SetN_Service(30);
}

} // namespace
