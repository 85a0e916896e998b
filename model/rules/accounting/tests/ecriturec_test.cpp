// General entries and journal periods: the day within its period, the
// period record an entry needs, the accounts and codes it names, the
// standards rule, what keeps an entry or a period.
#include <functional>
#include <string>

#include "cpta/f_compteg_indexes.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturea.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_eextraitec.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_regrevision.h"
#include "cpta/f_regtaxe.h"
#include "cpta/f_taxe.h"
#include "cpta/p_dossier.h"
#include "cptarules/f_ecriturecappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using E = CFECRITURECAPPL;

class Entries : public CNEWBASE {
protected:
    std::string Name() const override { return "ecritures.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        AddJournal("ACH", 0);
        AddPeriod("ACH", Date(2026, 4, 1));
        AddPeriod("ACH", Date(2026, 5, 1));
        AddAccount("60100000");
        AddAccount("40100000");
        ThirdParty("FOURN1");
        CFTAXE t(&db);
        t.SetTA_Code("T20");
        t.SetTA_Intitule("TVA");
        t.Write();
    }
    void ThirdParty(const char* number)
    {
        CFCOMPTET t(&db);
        t.SetCT_Num(number);
        t.SetCT_Intitule(number);
        t.Write();
    }
    // An entry that passes every check, numbered no.
    E Entry(long no, PACKEDDATE month = Date(2026, 4, 1), short day = 10)
    {
        E e(&db);
        e.Initialize();
        e.SetEC_No(no);
        e.SetJO_Num("ACH");
        e.SetJM_Date(month);
        e.SetEC_Jour(day);
        e.SetEC_Date(static_cast<PACKEDDATE>(month | day));
        e.SetCG_Num("60100000");
        e.SetEC_Montant(100);
        return e;
    }
    void Stored(E& e, long no) { IndexOf<CIEC_ECNO>(db).ReadEqual(e, no); }
    std::string Entries_() { return Snapshot(db, CFECRITUREC::FILE_NUMBER); }
};

TEST_F(Entries, AnEntryIsConsistentInItself)
{
    struct CASE {
        const char* what;
        std::function<void(E&)> set;
        short code;
    };
    const CASE cases[] = {
        {"day 31 in a 30-day month", [](E& e) { e.SetEC_Jour(31); }, kCoher},
        {"day 31 in a 31-day month",
         [](E& e) {
             e.SetJM_Date(Date(2026, 5, 1));
             e.SetEC_Jour(31);
         },
         0},
        {"matched in lower case",
         [](E& e) {
             e.SetEC_Lettre(1);
             e.SetEC_Lettrage("ab");
         },
         kCoher},
        {"matched without letters", [](E& e) { e.SetEC_Lettre(1); }, kCoher},
        {"matched in capitals",
         [](E& e) {
             e.SetEC_Lettre(1);
             e.SetEC_Lettrage("AB");
         },
         0},
        {"reconciled without code", [](E& e) { e.SetEC_Point(1); }, kCoher},
        {"quantity matched in lower case",
         [](E& e) {
             e.SetEC_LettreQ(1);
             e.SetEC_LettrageQ("q");
         },
         kCoher},
        {"no account", [](E& e) { e.SetCG_Num(""); }, kLength},
    };
    long no = 0;
    for (const CASE& c : cases) {
        E e = Entry(++no);
        c.set(e);
        const std::string before = Entries_();
        const REFUSAL r = RefusalOf([&] { e.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
        if (c.code) {
            EXPECT_EQ(Entries_(), before) << c.what;
        }
    }
}

TEST_F(Entries, AnEntryNeedsItsPeriodRecord)
{
    E e = Entry(1, Date(2026, 6, 1));
    const REFUSAL r = RefusalOf([&] { e.Write(); });
    EXPECT_EQ(r.code, 27855);
    EXPECT_TRUE(Has(r, "ACH")) << r.text;
    EXPECT_EQ(r.text, Ansi("Le journal ACH n'est pas ouvert sur la période juin 2026 !"));
    EXPECT_EQ(Entries_(), "");

    // Moved by a rewrite into a month without period record: not found.
    E stored = Entry(2);
    stored.Write();
    Stored(stored, 2);
    stored.SetJM_Date(Date(2026, 6, 1));
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }).code, kNotFound);
}

TEST_F(Entries, TheAccountsAndCodesAnEntryNamesExist)
{
    struct CASE {
        const char* what;
        std::function<void(E&)> set;
        short code;
        const char* arg;
    };
    const CASE cases[] = {
        {"linked entry", [](E& e) { e.SetEC_NoLink(99); }, 27856, nullptr},
        {"general account", [](E& e) { e.SetCG_Num("60199999"); }, 27701, "60199999"},
        {"counterpart account", [](E& e) { e.SetCG_NumCont("40199999"); }, 27857, "40199999"},
        {"third party", [](E& e) { e.SetCT_Num("FOURN9"); }, 27780, "FOURN9"},
        {"counterpart third party", [](E& e) { e.SetCT_NumCont("CLIENT9"); }, 27858, "CLIENT9"},
        {"tax code", [](E& e) { e.SetTA_Code("T99"); }, 27721, "T99"},
        {"all known",
         [](E& e) {
             e.SetCG_NumCont("40100000");
             e.SetCT_Num("FOURN1");
             e.SetTA_Code("T20");
         },
         0, nullptr},
    };
    long no = 0;
    for (const CASE& c : cases) {
        E e = Entry(++no);
        c.set(e);
        const std::string before = Entries_();
        const REFUSAL r = RefusalOf([&] { e.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
            if (c.arg) {
                EXPECT_TRUE(Has(r, c.arg)) << c.what << ": " << r.text;
            }
            EXPECT_EQ(Entries_(), before) << c.what;
        }
    }
    // An unchanged account is not tested again on a rewrite.
    E e(&db);
    Stored(e, 7);
    CFCOMPTEG account(&db);
    IndexOf<CICG_NUM>(db).ReadEqual(account, "60100000");
    account.Delete();
    e.SetEC_Montant(250);
    EXPECT_EQ(RefusalOf([&] { e.Update(); }).code, 0);
    e.SetCT_Num("FOURN9");
    EXPECT_EQ(RefusalOf([&] { e.Update(); }).code, 27780);
}

TEST_F(Entries, TheStandardAgreesWithTheCompanyAndTheJournal)
{
    AddJournal("IFR", 3, 1);
    AddPeriod("IFR", Date(2026, 4, 1));
    struct CASE {
        const char* what;
        short gestion, saisie;
        const char* journal;
        short norme;
        short code;
    };
    const CASE cases[] = {
        {"no IFRS: standard 1", 0, 0, "ACH", 1, kCoher},
        {"no IFRS: standard 0", 0, 0, "ACH", 0, 0},
        {"IFRS journal: standard 1", 1, 0, "IFR", 1, kCoher},
        {"IFRS journal: standard 2", 1, 0, "IFR", 2, 0},
        {"ordinary journal: standard 2", 1, 0, "ACH", 2, kCoher},
        {"ordinary journal with IFRS entry: standard 2", 1, 1, "ACH", 2, 0},
    };
    long no = 0;
    for (const CASE& c : cases) {
        ChangeDossier([&](CPDOSSIER& d) {
            d.SetD_GestionIFRS(c.gestion);
            d.SetD_SaisieIFRS(c.saisie);
        });
        E e = Entry(++no);
        e.SetJO_Num(c.journal);
        e.SetEC_Norme(c.norme);
        EXPECT_EQ(RefusalOf([&] { e.Write(); }).code, c.code) << c.what;
    }
}

TEST_F(Entries, WhatKeepsAnEntry)
{
    struct CASE {
        const char* what;
        std::function<void(long)> seed;
        short code;
    };
    const CASE cases[] = {
        {"analytic line",
         [&](long no) {
             CFECRITUREA a(&db);
             a.SetEC_No(no);
             a.SetN_Analytique(1);
             a.SetEA_Ligne(1);
             a.SetCA_Num("SEC1");
             a.Write();
         },
         27859},
        {"revision",
         [&](long no) {
             CFREGREVISION r(&db);
             r.SetEC_No(no);
             r.Write();
         },
         27860},
        {"tax register",
         [&](long no) {
             CFREGTAXE r(&db);
             r.SetEC_No(no);
             r.Write();
         },
         27861},
        {"bank statement",
         [&](long no) {
             CFEEXTRAITEC l(&db);
             l.SetEC_No(no);
             l.Write();
         },
         27862},
        {"bank entry",
         [&](long no) {
             CFEFINANCIEREC l(&db);
             l.SetEF_No(3);
             l.SetEC_No(no);
             l.Write();
         },
         28931},
    };
    long no = 0;
    for (const CASE& c : cases) {
        Entry(++no).Write();
        c.seed(no);
        E e(&db);
        Stored(e, no);
        e.SetEC_No(999); // edited since the read: the stored entry counts
        const std::string before = Entries_();
        const REFUSAL r = RefusalOf([&] { e.Delete(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_FALSE(r.text.empty()) << c.what;
        EXPECT_EQ(Entries_(), before) << c.what;
    }
    Entry(++no).Write();
    E free(&db);
    Stored(free, no);
    EXPECT_EQ(RefusalOf([&] { free.Delete(); }).code, 0);
}

TEST_F(Entries, APeriodWithEntriesIsKept)
{
    E e = Entry(1);
    e.SetEC_CType(1);
    e.Write();
    CFJMOUVAPPL period(&db);
    IndexOf<CIJM_DATE>(db).ReadEqual(period, Date(2026, 4, 1), "ACH");
    const REFUSAL r = RefusalOf([&] { period.Delete(); });
    EXPECT_EQ(r.code, 27854);
    EXPECT_TRUE(Has(r, "ACH")) << r.text;
    IndexOf<CIJM_DATE>(db).ReadEqual(period, Date(2026, 5, 1), "ACH");
    EXPECT_EQ(RefusalOf([&] { period.Delete(); }).code, 0);

    CFJMOUVAPPL orphan(&db);
    orphan.SetJO_Num("XX");
    orphan.SetJM_Date(Date(2026, 4, 1));
    const REFUSAL none = RefusalOf([&] { orphan.Write(); });
    EXPECT_EQ(none.code, 27703);
    EXPECT_TRUE(Has(none, "XX")) << none.text;
}

TEST_F(Entries, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(E&)> set;
        unsigned short field;
        short code;
    };
    const CASE cases[] = {
        {"amount 0.000001", [](E& e) { e.SetEC_Montant(0.000001); }, E::Id::EC_Montant, kCoher},
        {"journal of 7", [](E& e) { e.SetJO_Num("ACHATS1"); }, E::Id::JO_Num, kLength},
        {"period on the 15th", [](E& e) { e.SetJM_Date(Date(2026, 4, 15)); }, E::Id::JM_Date, kCoher},
        {"no period", [](E& e) { e.SetJM_Date(0); }, E::Id::JM_Date, kCoher},
        {"day 32", [](E& e) { e.SetEC_Jour(32); }, E::Id::EC_Jour, kCoher},
        {"no date", [](E& e) { e.SetEC_Date(0); }, E::Id::EC_Date, kCoher},
        {"piece in lower case", [](E& e) { e.SetEC_Piece("f12"); }, E::Id::EC_Piece, kCoher},
        {"account with letters first", [](E& e) { e.SetCG_Num("A60"); }, E::Id::CG_Num, kCoher},
        {"due on 31 April", [](E& e) { e.SetEC_Echeance(Date(2026, 4, 31)); }, E::Id::EC_Echeance, kCoher},
        {"matching with a digit", [](E& e) { e.SetEC_Lettrage("A1"); }, E::Id::EC_Lettrage, kCoher},
        {"reconciliation with a dash", [](E& e) { e.SetEC_Pointage("A-"); }, E::Id::EC_Pointage, kCoher},
        {"payment method -1", [](E& e) { e.SetN_Reglement(-1); }, E::Id::N_Reglement, kCoher},
        {"reminder 11", [](E& e) { e.SetEC_Rappel(11); }, E::Id::EC_Rappel, kCoher},
        {"standard 3", [](E& e) { e.SetEC_Norme(3); }, E::Id::EC_Norme, kCoher},
        {"tax origin 6", [](E& e) { e.SetTA_Provenance(6); }, E::Id::TA_Provenance, kCoher},
    };
    for (const CASE& c : cases) {
        E e = Entry(1);
        const std::string image(static_cast<const char*>(e.GetImage()), e.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(e); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(e.GetImage()), e.GetImageSize()), image) << c.what;
    }
    E e(&db);
    e.Initialize();
    EXPECT_EQ(e.GetEC_Jour(), 1);
    e.SetEC_Montant(-5);
    e.SetEC_Lettrage("ab");
    e.SetEC_Pointage("a1");
    CFJMOUVAPPL m(&db);
    EXPECT_EQ(RefusalOf([&] { m.SetJM_Date(Date(2026, 4, 15)); }).field, CFJMOUVAPPL::Id::JM_Date);
    EXPECT_EQ(RefusalOf([&] { m.SetJM_Cloture(3); }).field, CFJMOUVAPPL::Id::JM_Cloture);
    EXPECT_EQ(RefusalOf([&] { m.SetJO_Num("ABCDEFG"); }).code, kLength);
    m.SetJM_Date(Date(2026, 4, 1));
}

} // namespace
