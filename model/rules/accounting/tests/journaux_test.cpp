// Journals: the options their type allows, the treasury account of a
// journal with periods, IFRS, what keeps a journal; reporting accounts and
// countries.
#include <functional>
#include <string>

#include "cpta/f_compteg.h"
#include "cpta/f_compter_indexes.h"
#include "cpta/f_ebanque.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_modelea.h"
#include "cpta/p_dossier.h"
#include "cpta/p_lettrage.h"
#include "cptarules/f_compterappl.h"
#include "cptarules/f_journauxappl.h"
#include "cptarules/f_paysappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using J = CFJOURNAUXAPPL;

class Journals : public CNEWBASE {
protected:
    std::string Name() const override { return "journaux.qcx"; }

    void Journal(const char* code, short type, const char* account = "")
    {
        CFJOURNAUX j(&db);
        j.SetJO_Num(code);
        j.SetJO_Intitule(code);
        j.SetJO_Type(type);
        j.SetCG_Num(account);
        j.Write();
    }
    // The stored journal, in the rules' class.
    void Read(J& j, const char* code) { IndexOf<CIJO_NUM>(db).ReadEqual(j, code); }
    std::string Journals_() { return Snapshot(db, CFJOURNAUX::FILE_NUMBER); }
    REFUSAL Delete(const char* code)
    {
        J j(&db);
        Read(j, code);
        return RefusalOf([&] { j.Delete(); });
    }
};

TEST_F(Journals, TheTypeDecidesTheAccountAndOptions)
{
    AddAccount("51200000");
    struct CASE {
        const char* what;
        short type;
        const char* account;
        std::function<void(J&)> more;
        short code;
    };
    const CASE cases[] = {
        {"treasury without account", 2, "", nullptr, kCoher},
        {"treasury with account", 2, "51200000", nullptr, 0},
        {"treasury with totals option", 2, "51200000", [](J& j) { j.SetJO_NotCalcTot(1); }, kCoher},
        {"treasury reconciled", 2, "51200000", [](J& j) { j.SetJO_Rappro(1); }, 0},
        {"treasury counterpart per line", 2, "51200000", [](J& j) { j.SetJO_Contrepartie(1); }, 0},
        {"purchases with account", 0, "51200000", nullptr, kCoher},
        {"sales with account", 1, "51200000", nullptr, kCoher},
        {"sales reconciled", 1, "", [](J& j) { j.SetJO_Rappro(1); }, kCoher},
        {"general counterpart per line", 3, "", [](J& j) { j.SetJO_Contrepartie(1); }, kCoher},
        {"general with account", 3, "51200000", nullptr, 0},
        {"situation with account", 4, "51200000", nullptr, 0},
        {"no title", 3, "", [](J& j) { j.SetJO_Intitule(""); }, kLength},
    };
    int n = 0;
    for (const CASE& c : cases) {
        const std::string code = "J" + std::to_string(++n);
        J j(&db);
        j.SetJO_Num(code.c_str());
        j.SetJO_Intitule(c.what);
        j.SetJO_Type(c.type);
        j.SetCG_Num(c.account);
        if (c.more) c.more(j);
        const std::string before = Journals_();
        const REFUSAL r = RefusalOf([&] { j.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(r.field, 0) << c.what;
            EXPECT_EQ(Journals_(), before) << c.what;
        }
    }
    EXPECT_EQ(db.GetFile(CFJOURNAUX::FILE_NUMBER).GetNbElem(), 5u);
}

TEST_F(Journals, TheTreasuryAccountIsAnExistingDetailAccount)
{
    AddAccount("51200000");
    AddAccount("51000000", 1);
    for (const char* account : {"51000000", "512", "51200001"}) {
        J j(&db);
        j.SetJO_Num("BQ");
        j.SetJO_Intitule("Banque");
        j.SetJO_Type(2);
        j.SetCG_Num(account);
        const REFUSAL r = RefusalOf([&] { j.Write(); });
        EXPECT_EQ(r.code, 27701) << account;
        EXPECT_TRUE(Has(r, account)) << r.text;
    }
    EXPECT_EQ(db.GetFile(CFJOURNAUX::FILE_NUMBER).GetNbElem(), 0u);
}

TEST_F(Journals, ATreasuryAccountChangesOnlyWhileTheJournalHasNoPeriod)
{
    AddAccount("51200000");
    AddAccount("51210000");
    Journal("BQ", 2, "51200000");
    J j(&db);
    Read(j, "BQ");
    j.SetCG_Num("51210000");
    ASSERT_EQ(RefusalOf([&] { j.Update(); }).code, 0);

    AddPeriod("BQ", Date(2026, 3, 1));
    Read(j, "BQ");
    j.SetCG_Num("51200000");
    const std::string before = Journals_();
    const REFUSAL r = RefusalOf([&] { j.Update(); });
    EXPECT_EQ(r.code, 27804);
    EXPECT_EQ(r.text, Ansi("Le compte de trésorerie d'un journal mouvementé ne peut pas être modifié !"));
    EXPECT_EQ(Journals_(), before);
    // Its title may still change.
    Read(j, "BQ");
    j.SetJO_Intitule("Banque principale");
    EXPECT_EQ(RefusalOf([&] { j.Update(); }).code, 0);
}

TEST_F(Journals, AnIfrsJournalNeedsTheCompanyToManageIfrs)
{
    Journal("OD", 3);
    J j(&db);
    Read(j, "OD");
    j.SetJO_IFRS(1);
    const REFUSAL r = RefusalOf([&] { j.Update(); });
    EXPECT_EQ(r.code, 28968);
    EXPECT_TRUE(Has(r, "OD")) << r.text;

    ChangeDossier([](CPDOSSIER& d) { d.SetD_GestionIFRS(1); });
    Read(j, "OD");
    j.SetJO_IFRS(1);
    EXPECT_EQ(RefusalOf([&] { j.Update(); }).code, 0);
}

TEST_F(Journals, SwitchingIfrsFollowsTheJournalsEntries)
{
    ChangeDossier([](CPDOSSIER& d) {
        d.SetD_GestionIFRS(1);
        d.SetJO_NumAN("AN");
        d.SetJO_NumANIFRS("ANI");
    });
    struct CASE {
        const char* what;
        const char* journal;
        short from, to;
        std::function<void()> seed;
        short code;
    };
    auto entry = [&](const char* journal, short norme) {
        CFECRITUREC e(&db);
        e.SetEC_No(static_cast<long>(db.GetFile(CFECRITUREC::FILE_NUMBER).GetNbElem()) + 1);
        e.SetJO_Num(journal);
        e.SetJM_Date(Date(2026, 3, 1));
        e.SetEC_Jour(1);
        e.SetEC_Norme(norme);
        e.Write();
    };
    const CASE cases[] = {
        {"on, an entry of standard 1", "OD1", 0, 1, [&] { entry("OD1", 1); }, 28956},
        {"on, entries of standard 2", "OD2", 0, 1, [&] { entry("OD2", 2); }, 0},
        {"on, the carry-forward journal", "AN", 0, 1, [] {}, 28958},
        {"off, a period", "IF1", 1, 0, [&] { AddPeriod("IF1", Date(2026, 3, 1)); }, 28959},
        {"off, the IFRS carry-forward journal", "ANI", 1, 0, [] {}, 28961},
        {"off, nothing", "IF2", 1, 0, [] {}, 0},
    };
    for (const CASE& c : cases) {
        CFJOURNAUX j(&db);
        j.SetJO_Num(c.journal);
        j.SetJO_Intitule(c.journal);
        j.SetJO_Type(3);
        j.SetJO_IFRS(c.from);
        j.Write();
        c.seed();
        J rules(&db);
        Read(rules, c.journal);
        rules.SetJO_IFRS(c.to);
        const std::string before = Journals_();
        const REFUSAL r = RefusalOf([&] { rules.Update(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_TRUE(Has(r, c.journal)) << c.what << ": " << r.text;
            EXPECT_EQ(Journals_(), before) << c.what;
        }
    }
    // With IFRS entry allowed, a journal leaves IFRS whatever it holds.
    ChangeDossier([](CPDOSSIER& d) { d.SetD_SaisieIFRS(1); });
    J j(&db);
    Read(j, "IF1");
    j.SetJO_IFRS(0);
    EXPECT_EQ(RefusalOf([&] { j.Update(); }).code, 0);
}

TEST_F(Journals, WhatKeepsAJournal)
{
    struct CASE {
        const char* what;
        const char* journal;
        std::function<void()> seed;
        short code;
    };
    const CASE cases[] = {
        {"conversion journal of the third matching entry", "CV",
         [&] {
             CPLETTRAGE l(&db);
             l.Read();
             l.SetJO_NumConv(2, "CV");
             l.Write();
             db.GetVrac(CPLETTRAGE::VRAC_NUMBER).Read();
         },
         27807},
        {"supplier discount journal", "ESF",
         [&] { ChangeDossier([](CPDOSSIER& d) { d.SetJO_NumRapproEscFr("ESF"); }); }, 28907},
        {"carry-forward journal", "RAN", [&] { ChangeDossier([](CPDOSSIER& d) { d.SetJO_NumAN("RAN"); }); },
         27808},
        {"IFRS carry-forward journal", "RANI",
         [&] { ChangeDossier([](CPDOSSIER& d) { d.SetJO_NumANIFRS("RANI"); }); }, 28955},
        {"bank account", "BQE",
         [&] {
             CFEBANQUE a(&db);
             a.SetBQ_No(1);
             a.SetEB_Abrege("B1");
             a.SetJO_Num("BQE");
             a.SetN_Devise(1);
             a.Write();
         },
         27805},
        {"period", "PER", [&] { AddPeriod("PER", Date(2026, 3, 1)); }, 27803},
        {"recurring model", "ABO",
         [&] {
             CFMODELEA m(&db);
             m.SetMA_No(1);
             m.SetMA_Intitule("Loyer");
             m.SetJO_Num("ABO");
             m.Write();
         },
         27806},
        {"other difference of a financial link", "AUT",
         [&] {
             CFEFINANCIEREC f(&db);
             f.SetEF_No(1);
             f.SetEC_No(1);
             f.SetJO_NumAutre("AUT");
             f.Write();
         },
         28933},
    };
    for (const CASE& c : cases) {
        Journal(c.journal, 3);
        c.seed();
        const std::string before = Journals_();
        const REFUSAL r = Delete(c.journal);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_TRUE(Has(r, c.journal)) << c.what << ": " << r.text;
        EXPECT_EQ(Journals_(), before) << c.what;
    }
    Journal("LIBRE", 3);
    EXPECT_EQ(Delete("LIBRE").code, 0);
}

TEST_F(Journals, ADeleteTestsTheStoredCode)
{
    Journal("PER", 3);
    Journal("LIBRE", 3);
    AddPeriod("PER", Date(2026, 3, 1));
    J j(&db);
    Read(j, "PER");
    j.SetJO_Num("LIBRE");
    EXPECT_EQ(RefusalOf([&] { j.Delete(); }).code, 27803);
    EXPECT_EQ(db.GetFile(CFJOURNAUX::FILE_NUMBER).GetNbElem(), 2u);
}

TEST_F(Journals, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(J&)> set;
        unsigned short field;
        short code;
    };
    const CASE cases[] = {
        {"code of 7 characters", [](J& j) { j.SetJO_Num("ABCDEFG"); }, J::Id::JO_Num, kLength},
        {"account not starting with 3 digits", [](J& j) { j.SetCG_Num("51A"); }, J::Id::CG_Num, kCoher},
        {"account in lower case", [](J& j) { j.SetCG_Num("512abc"); }, J::Id::CG_Num, kCoher},
        {"type 5", [](J& j) { j.SetJO_Type(5); }, J::Id::JO_Type, kCoher},
        {"type -1", [](J& j) { j.SetJO_Type(-1); }, J::Id::JO_Type, kCoher},
        {"numbering 4", [](J& j) { j.SetJO_NumPiece(4); }, J::Id::JO_NumPiece, kCoher},
        {"counterpart 2", [](J& j) { j.SetJO_Contrepartie(2); }, J::Id::JO_Contrepartie, kCoher},
        {"analytic 2", [](J& j) { j.SetJO_SaisAnal(2); }, J::Id::JO_SaisAnal, kCoher},
        {"totals 2", [](J& j) { j.SetJO_NotCalcTot(2); }, J::Id::JO_NotCalcTot, kCoher},
        {"reconciliation 3", [](J& j) { j.SetJO_Rappro(3); }, J::Id::JO_Rappro, kCoher},
        {"dormant 2", [](J& j) { j.SetJO_Sommeil(2); }, J::Id::JO_Sommeil, kCoher},
        {"IFRS 2", [](J& j) { j.SetJO_IFRS(2); }, J::Id::JO_IFRS, kCoher},
    };
    for (const CASE& c : cases) {
        J j(&db);
        j.SetJO_Num("ACH");
        j.SetCG_Num("401");
        const std::string image(static_cast<const char*>(j.GetImage()), j.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(j); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(j.GetImage()), j.GetImageSize()), image) << c.what;
    }
    J j(&db);
    j.SetJO_Num("ABCDEF");
    j.SetJO_Type(4);
    j.SetJO_Rappro(2);
    j.SetCG_Num("512BQ1");
    EXPECT_STREQ(j.GetJO_Num(), "ABCDEF");
}

TEST_F(Journals, AReportingAccountOfDetailNamedByAGeneralAccountIsKept)
{
    for (short type : {short(0), short(1)}) {
        const char* number = type == 0 ? "R100" : "R200";
        CFCOMPTER r(&db);
        r.SetCR_Num(number);
        r.SetCR_Intitule(number);
        r.SetCR_Type(type);
        r.Write();
        CFCOMPTEG g(&db);
        g.SetCG_Num(type == 0 ? "60110000" : "60120000");
        g.SetCG_Intitule("Achats");
        g.SetCR_Num(number);
        g.Write();
    }
    CFCOMPTERAPPL detail(&db);
    IndexOf<CICR_NUM>(db).ReadEqual(detail, "R100");
    const REFUSAL r = RefusalOf([&] { detail.Delete(); });
    EXPECT_EQ(r.code, 27802);
    EXPECT_TRUE(Has(r, "R100")) << r.text;
    CFCOMPTERAPPL total(&db);
    IndexOf<CICR_NUM>(db).ReadEqual(total, "R200");
    EXPECT_EQ(RefusalOf([&] { total.Delete(); }).code, 0);
    EXPECT_EQ(db.GetFile(CFCOMPTER::FILE_NUMBER).GetNbElem(), 1u);

    CFCOMPTERAPPL c(&db);
    EXPECT_EQ(RefusalOf([&] { c.SetCR_Num("r1"); }).field, CFCOMPTERAPPL::Id::CR_Num);
    EXPECT_EQ(RefusalOf([&] { c.SetCR_Type(2); }).field, CFCOMPTERAPPL::Id::CR_Type);
    EXPECT_EQ(RefusalOf([&] { c.SetCR_Saut(100); }).field, CFCOMPTERAPPL::Id::CR_Saut);
    c.SetCR_Saut(99);
    CFPAYSAPPL p(&db);
    const REFUSAL iso = RefusalOf([&] { p.SetPA_CodeISO2("FRA"); });
    EXPECT_EQ(iso.code, kLength);
    EXPECT_EQ(iso.field, CFPAYSAPPL::Id::PA_CodeISO2);
    p.SetPA_CodeISO2("FR");
    EXPECT_STREQ(p.GetPA_CodeISO2(), "FR");
}

} // namespace
