// Entries of the bank and cash journals by statement: the bank journal of a
// header, the header, entry and references each record needs, the standards
// rule, what keeps a header or an entry.
#include <functional>
#include <string>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ebanque.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_efinancier_indexes.h"
#include "cpta/f_efinanciera_indexes.h"
#include "cpta/f_efinancierec_indexes.h"
#include "cpta/f_financier_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_piece.h"
#include "cpta/f_taxe.h"
#include "cpta/p_dossier.h"
#include "cptarules/f_financierappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using H = CFFINANCIERAPPL;
using E = CFEFINANCIERAPPL;
using A = CFEFINANCIERAAPPL;
using K = CFEFINANCIERECAPPL;

class Financial : public CNEWBASE {
protected:
    std::string Name() const override { return "financiers.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        const REFUSAL r = RefusalOf([&] { Seed(); });
        ASSERT_EQ(r.code, 0) << r.field << " " << r.text;
    }
    void Seed()
    {
        AddJournal("BQ1", 2, 0);
        AddJournal("BQIFRS", 2, 1);
        AddJournal("VT", 1, 0);
        Account(1, "BQ1");
        Account(2, "BQIFRS");
        Model(1, 1);
        Model(2, 2);
        AddAccount("51200000", 0);
        AddAccount("51000000", 1);
        CFCOMPTET t(&db);
        t.SetCT_Num("CLI1");
        t.SetCT_Intitule("Client");
        t.Write();
        CFTAXE x(&db);
        x.SetTA_Code("T20");
        x.SetTA_Intitule("TVA");
        x.Write();
        CFCOMPTEA s(&db);
        s.SetN_Analytique(1);
        s.SetCA_Num("ATELIER");
        s.SetCA_Intitule("Atelier");
        s.Write();
        CFECRITUREC g(&db);
        g.SetEC_No(1);
        g.SetJO_Num("BQ1");
        g.SetCG_Num("51200000");
        g.Write();
    }
    void Account(long no, const char* journal)
    {
        CFEBANQUE a(&db);
        a.SetBQ_No(1);
        a.SetEB_No(no);
        a.SetEB_Abrege(("CPT" + std::to_string(no)).c_str());
        a.SetEB_Compte(journal);
        a.SetJO_Num(journal);
        a.Write();
    }
    void Model(long no, short type)
    {
        CFPIECE p(&db);
        p.SetPI_No(no);
        p.SetPI_Intitule(("Modèle " + std::to_string(no)).c_str());
        p.SetJO_Type(type);
        p.Write();
    }
    H Header(long no, const char* journal = "BQ1")
    {
        H h(&db);
        h.SetFI_No(no);
        h.SetFI_Date(Date(2026, 4, static_cast<int>(no)));
        h.SetJO_Num(journal);
        h.SetFI_Extrait("R1");
        return h;
    }
    E Entry(long header, long no)
    {
        E e(&db);
        e.SetFI_No(header);
        e.SetEF_No(no);
        e.SetEF_Jour(Date(2026, 4, 10));
        e.SetEF_Date(Date(2026, 4, 10));
        e.SetCG_Num("51200000");
        return e;
    }
    A Split(long entry, short line, const char* section = "ATELIER")
    {
        A a(&db);
        a.Initialize();
        a.SetEF_No(entry);
        a.SetFA_Ligne(line);
        a.SetCA_Num(section);
        a.SetFA_Montant(10);
        return a;
    }
    K Link(long entry, long general)
    {
        K k(&db);
        k.SetEF_No(entry);
        k.SetEC_No(general);
        return k;
    }
    void Ifrs(short gestion)
    {
        ChangeDossier([&](CPDOSSIER& d) { d.SetD_GestionIFRS(gestion); });
    }
    // Nobody holds a header or an entry: a refused or ended operation let go.
    bool Free()
    {
        CFFINANCIER h(&db);
        const auto& headers = IndexOf<CIFI_NO>(db);
        for (headers.First(&h); !headers.GetFI(); headers.Next(&h))
            if (h.IsLockMo()) return false;
        CFEFINANCIER e(&db);
        const auto& entries = IndexOf<CIEF_NO>(db);
        for (entries.First(&e); !entries.GetFI(); entries.Next(&e))
            if (e.IsLockMo()) return false;
        return true;
    }
    std::string All()
    {
        return Snapshot(db, CFFINANCIER::FILE_NUMBER) + Snapshot(db, CFEFINANCIER::FILE_NUMBER) +
               Snapshot(db, CFEFINANCIERA::FILE_NUMBER) + Snapshot(db, CFEFINANCIEREC::FILE_NUMBER);
    }
    REFUSAL Refused(const std::function<void()>& call, const char* what)
    {
        const REFUSAL r = RefusalKeeping([&] { return All(); }, call, what);
        EXPECT_TRUE(Free()) << what;
        return r;
    }
};

TEST_F(Financial, AHeaderIsOnABankAccountsJournal)
{
    struct CASE {
        const char* what;
        std::function<void(H&)> set;
        short code;
    };
    const CASE cases[] = {
        {"no statement number", [](H& h) { h.SetFI_Extrait(""); }, kLength},
        {"a journal only the start of a bank account's", [](H& h) { h.SetJO_Num("BQ"); }, 27866},
        {"a journal of no bank account", [](H& h) { h.SetJO_Num("VT"); }, 27866},
        {"a bank account's journal", [](H&) {}, 0},
    };
    for (const CASE& c : cases) {
        H h = Header(1);
        c.set(h);
        const REFUSAL r = Refused([&] { h.Write(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
    }
}

TEST_F(Financial, AnEntryNeedsItsHeaderAndWhatItNames)
{
    Header(1).Write();
    Header(2, "BQIFRS").Write();
    struct CASE {
        const char* what;
        std::function<void(E&)> set;
        short code;
        const char* arg;
    };
    const CASE cases[] = {
        {"missing header", [](E& e) { e.SetFI_No(3); }, 28911, nullptr},
        {"total account", [](E& e) { e.SetCG_Num("51000000"); }, 27701, "51000000"},
        {"total counterpart account", [](E& e) { e.SetCG_NumCont("51000000"); }, 27701, "51000000"},
        {"unknown third party", [](E& e) { e.SetCT_Num("CLI9"); }, 27780, "CLI9"},
        {"unknown counterpart third party", [](E& e) { e.SetCT_NumCont("CLI8"); }, 27780, "CLI8"},
        {"unknown tax code", [](E& e) { e.SetTA_Code("T99"); }, 27721, "T99"},
        {"empty counterparts",
         [](E& e) {
             e.SetCG_NumCont("");
             e.SetCT_Num("CLI1");
             e.SetTA_Code("T20");
         },
         0, nullptr},
    };
    long no = 0;
    for (const CASE& c : cases) {
        E e = Entry(1, ++no);
        c.set(e);
        const REFUSAL r = Refused([&] { e.Write(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.arg) {
            EXPECT_TRUE(Has(r, c.arg)) << c.what << ": " << r.text;
        }
    }
    // A rewrite reads its header plainly.
    E e(&db);
    IndexOf<CIEF_NO>(db).ReadEqual(e, no);
    e.SetFI_No(3);
    EXPECT_EQ(Refused([&] { e.Update(); }, "rewrite, missing header").code, kNotFound);

    // The standards rule against the header's journal.
    Ifrs(1);
    E reserved = Entry(2, 100);
    EXPECT_EQ(Refused([&] { reserved.Write(); }, "standard 0 in a reserved journal").code, kCoher);
    reserved.SetEF_Norme(2);
    EXPECT_EQ(Refused([&] { reserved.Write(); }, "standard 2 in a reserved journal").code, 0);
}

TEST_F(Financial, WhatKeepsAHeaderOrAnEntry)
{
    Header(1).Write();
    Header(2).Write();
    Entry(1, 1).Write();
    Entry(2, 2).Write();
    Entry(2, 3).Write();
    Split(2, 1).Write();
    Link(3, 1).Write();
    Entry(2, 4).Write();
    struct CASE {
        const char* what;
        std::function<void()> call;
        short code;
    };
    auto header = [&](long no) {
        return [&, no] {
            H h(&db);
            IndexOf<CIFI_NO>(db).ReadEqual(h, no);
            h.Delete();
        };
    };
    auto entry = [&](long no) {
        return [&, no] {
            E e(&db);
            IndexOf<CIEF_NO>(db).ReadEqual(e, no);
            e.Delete();
        };
    };
    const CASE cases[] = {
        {"header with an entry", header(1), 28909},
        {"entry with one split", entry(2), 28912},
        {"entry with a link and no split", entry(3), 28913},
        {"entry alone", entry(4), 0},
        {"split",
         [&] {
             A a(&db);
             IndexOf<CIFA_LIGNE>(db).ReadEqual(a, 2L, short{1}, short{1});
             a.Delete();
         },
         0},
        {"link",
         [&] {
             K k(&db);
             IndexOf<CIFC_EFNO>(db).ReadEqual(k, 3L, 1L);
             k.Delete();
         },
         0},
        {"entries alone",
         [&] {
             entry(1)();
             entry(2)();
             entry(3)();
         },
         0},
        {"header alone", header(1), 0},
    };
    for (const CASE& c : cases) {
        const REFUSAL r = Refused(c.call, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
    }
}

TEST_F(Financial, ASplitBelongsToAnEntryAndKeepsIt)
{
    Header(1).Write();
    Entry(1, 1).Write();
    Entry(1, 2).Write();
    struct CASE {
        const char* what;
        std::function<void()> call;
        short code;
    };
    auto rewrite = [&](const std::function<void(A&)>& set) {
        return [&, set] {
            A a(&db);
            IndexOf<CIFA_LIGNE>(db).ReadEqual(a, 1L, short{1}, short{1});
            set(a);
            a.Update();
        };
    };
    const CASE cases[] = {
        {"missing entry", [&] { Split(9, 1).Write(); }, 28914},
        {"unknown section", [&] { Split(1, 1, "BUREAU").Write(); }, 27702},
        {"split", [&] { Split(1, 1).Write(); }, 0},
        {"moved to another entry", rewrite([](A& a) { a.SetEF_No(2); }), 28915},
        {"another plan", rewrite([](A& a) { a.SetN_Analytique(2); }), 27750},
        {"another unknown section", rewrite([](A& a) { a.SetCA_Num("BUREAU"); }), 27702},
        {"another amount", rewrite([](A& a) { a.SetFA_Montant(5); }), 0},
    };
    for (const CASE& c : cases) {
        const REFUSAL r = Refused(c.call, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
    }
}

TEST_F(Financial, ALinksOtherDifferenceHasAJournalAndModelOfOneType)
{
    Header(1).Write();
    Entry(1, 1).Write();
    struct CASE {
        const char* what;
        long entry, general;
        const char* journal;
        long model;
        short code;
    };
    const CASE cases[] = {
        {"missing entry", 9, 1, "", 0, 28914},
        {"missing general entry", 1, 9, "", 0, 28913},
        {"unknown journal", 1, 1, "XX", 0, 27703},
        {"unknown model", 1, 1, "", 7, 27837},
        {"bank journal, sales model", 1, 1, "BQ1", 1, 27838},
        {"sales model alone", 1, 1, "", 1, 0},
    };
    for (const CASE& c : cases) {
        K k = Link(c.entry, c.general);
        k.SetJO_NumAutre(c.journal);
        k.SetPI_NoAutre(c.model);
        const REFUSAL r = Refused([&] { k.Write(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
    }
    K k(&db);
    IndexOf<CIFC_EFNO>(db).ReadEqual(k, 1L, 1L);
    k.SetJO_NumAutre("BQ1");
    EXPECT_EQ(Refused([&] { k.Update(); }, "rewrite, bank journal with the sales model").code, 27838);
    k.SetPI_NoAutre(2);
    EXPECT_EQ(Refused([&] { k.Update(); }, "rewrite, bank journal and model").code, 0);
}

TEST_F(Financial, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(H&, E&, A&, K&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"no header date", [](H& h, E&, A&, K&) { h.SetFI_Date(0); }, kCoher, 20482},
        {"journal of 7", [](H& h, E&, A&, K&) { h.SetJO_Num("BANQUE1"); }, kLength, 20483},
        {"no entry day", [](H&, E& e, A&, K&) { e.SetEF_Jour(0); }, kCoher, 20740},
        {"input on 31 April", [](H&, E& e, A&, K&) { e.SetEF_Date(Date(2026, 4, 31)); }, kCoher, 20741},
        {"document in lower case", [](H&, E& e, A&, K&) { e.SetEF_Piece("b1"); }, kCoher, 20742},
        {"account with a letter first", [](H&, E& e, A&, K&) { e.SetCG_Num("A512"); }, kCoher, 20745},
        {"counterpart with a letter first", [](H&, E& e, A&, K&) { e.SetCG_NumCont("A512"); }, kCoher, 20746},
        {"third party in lower case", [](H&, E& e, A&, K&) { e.SetCT_Num("cli1"); }, kCoher, 20747},
        {"counterpart third party in lower case", [](H&, E& e, A&, K&) { e.SetCT_NumCont("cli1"); }, kCoher,
         20748},
        {"tax code in lower case", [](H&, E& e, A&, K&) { e.SetTA_Code("t20"); }, kCoher, 20749},
        {"payment method 31", [](H&, E& e, A&, K&) { e.SetN_Reglement(31); }, kCoher, 20751},
        {"due on 30 February", [](H&, E& e, A&, K&) { e.SetEF_Echeance(Date(2026, 2, 30)); }, kCoher, 20752},
        {"currency 33", [](H&, E& e, A&, K&) { e.SetN_Devise(33); }, kCoher, 20753},
        {"direction 2", [](H&, E& e, A&, K&) { e.SetEF_Sens(2); }, kCoher, 20757},
        {"interbank code of three", [](H&, E& e, A&, K&) { e.SetEF_AFB("123"); }, kLength, 20759},
        {"interbank code with a letter", [](H&, E& e, A&, K&) { e.SetEF_AFB("1A"); }, kCoher, 20759},
        {"standard 3", [](H&, E& e, A&, K&) { e.SetEF_Norme(3); }, kCoher, 20760},
        {"tax origin 6", [](H&, E& e, A&, K&) { e.SetTA_Provenance(6); }, kCoher, 20761},
        {"split plan 12", [](H&, E&, A& a, K&) { a.SetN_Analytique(12); }, kCoher, 20994},
        {"split line 0", [](H&, E&, A& a, K&) { a.SetFA_Ligne(0); }, kCoher, 20995},
        {"section in lower case", [](H&, E&, A& a, K&) { a.SetCA_Num("atelier"); }, kCoher, 20996},
        {"split amount 0", [](H&, E&, A& a, K&) { a.SetFA_Montant(0.000001); }, kCoher, 20997},
        {"general entry 0", [](H&, E&, A&, K& k) { k.SetEC_No(0); }, kCoher, 21250},
        {"other journal of 7", [](H&, E&, A&, K& k) { k.SetJO_NumAutre("BANQUE1"); }, kLength, 21256},
    };
    for (const CASE& c : cases) {
        H h = Header(1);
        E e = Entry(1, 1);
        A a = Split(1, 1);
        K k = Link(1, 1);
        const std::string before = ImageOf(h) + ImageOf(e) + ImageOf(a) + ImageOf(k);
        const REFUSAL r = RefusalOf([&] { c.set(h, e, a, k); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(ImageOf(h) + ImageOf(e) + ImageOf(a) + ImageOf(k), before) << c.what;
    }
    A a(&db);
    a.Initialize();
    EXPECT_EQ(a.GetN_Analytique(), 1);
    E e = Entry(1, 1);
    e.SetEF_AFB("7");
    e.SetEF_Echeance(0);
    e.SetN_Devise(32);
}

} // namespace
