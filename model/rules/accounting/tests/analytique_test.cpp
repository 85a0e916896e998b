// Analytic journals, analytic miscellaneous entries and enumerations: what
// an entry names and keeps, the standards rule, what keeps a journal and
// when it may be reserved to the international standard.
#include <functional>
#include <string>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ecriturer_indexes.h"
#include "cpta/f_enumanal_indexes.h"
#include "cpta/f_journauxa_indexes.h"
#include "cpta/p_dossier.h"
#include "cptarules/f_journauxaappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using J = CFJOURNAUXAAPPL;
using R = CFECRITURERAPPL;
using N = CFENUMANALAPPL;

class Analytic : public CNEWBASE {
protected:
    std::string Name() const override { return "analytique.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        AddAccount("60100000", 0);
        AddAccount("60000000", 1);
        Section(1, "ATELIER", 0);
        Section(1, "PROD", 1);
        Journal("OD", 0);
        Journal("ODIFRS", 1);
    }
    void Section(short plan, const char* number, short type)
    {
        CFCOMPTEA s(&db);
        s.SetN_Analytique(plan);
        s.SetCA_Num(number);
        s.SetCA_Intitule(number);
        s.SetCA_Type(type);
        s.Write();
    }
    void Journal(const char* code, short ifrs)
    {
        CFJOURNAUXA j(&db);
        j.SetJA_Num(code);
        j.SetJA_Intitule(code);
        j.SetJA_IFRS(ifrs);
        j.Write();
    }
    R Entry(const char* piece, const char* journal = "OD", short norme = 0)
    {
        R r(&db);
        r.Initialize();
        r.SetER_Date(Date(2026, 4, 10));
        r.SetCG_Num("60100000");
        r.SetCA_Num("ATELIER");
        r.SetER_MontantA(100);
        r.SetJA_Num(journal);
        r.SetER_Piece(piece);
        r.SetER_Norme(norme);
        return r;
    }
    // An entry stored as it is.
    void Seed(const char* piece, const char* journal, short norme)
    {
        CFECRITURER e(&db);
        e.CopyImageFrom(Entry(piece, journal, norme).GetImage());
        e.Write();
    }
    void Ifrs(short gestion, short saisie)
    {
        ChangeDossier([&](CPDOSSIER& d) {
            d.SetD_GestionIFRS(gestion);
            d.SetD_SaisieIFRS(saisie);
        });
    }
    void StoredJournal(J& j, const char* code) { IndexOf<CIJA_NUM>(db).ReadEqual(j, code); }
    std::string All()
    {
        return Snapshot(db, CFJOURNAUXA::FILE_NUMBER) + Snapshot(db, CFECRITURER::FILE_NUMBER) +
               Snapshot(db, CFENUMANAL::FILE_NUMBER);
    }
    REFUSAL Refused(const std::function<void()>& call, const char* what)
    {
        const REFUSAL r = RefusalKeeping([&] { return All(); }, call, what);
        return r;
    }
};

TEST_F(Analytic, AnEntryNamesADetailAccountSectionAndJournal)
{
    Ifrs(1, 0);
    struct CASE {
        const char* what;
        std::function<void(R&)> set;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"no section", [](R& r) { r.SetCA_Num(""); }, kLength, ""},
        {"total account", [](R& r) { r.SetCG_Num("60000000"); }, 27701,
         "Le compte général 60000000 n'existe pas ou n'est pas un compte de détail !"},
        {"total section", [](R& r) { r.SetCA_Num("PROD"); }, 27702,
         "La section analytique PROD n'existe pas ou n'est pas une section de détail !"},
        {"section of another plan", [](R& r) { r.SetN_Analytique(2); }, 27702,
         "La section analytique ATELIER n'existe pas ou n'est pas une section de détail !"},
        {"journal code a prefix of one", [](R& r) { r.SetJA_Num("ODI"); }, 27877,
         "Le journal analytique ODI n'existe pas !"},
        {"ordinary journal, standard 0", [](R&) {}, 0, ""},
    };
    for (const CASE& c : cases) {
        R r = Entry("P1");
        c.set(r);
        const REFUSAL r2 = Refused([&] { r.Write(); }, c.what);
        EXPECT_EQ(r2.code, c.code) << c.what;
        EXPECT_EQ(r2.field, 0) << c.what;
        EXPECT_EQ(r2.text, Ansi(c.text)) << c.what;
    }
}

TEST_F(Analytic, TheStandardAgreesWithTheCompanyAndTheJournal)
{
    struct CASE {
        const char* what;
        short gestion, saisie;
        const char* journal;
        short norme;
        short code;
    };
    const CASE cases[] = {
        {"no IFRS: standard 1", 0, 0, "OD", 1, kCoher},
        {"no IFRS: standard 0", 0, 0, "OD", 0, 0},
        {"reserved journal: standard 1", 1, 0, "ODIFRS", 1, kCoher},
        {"reserved journal: standard 2", 1, 0, "ODIFRS", 2, 0},
        {"ordinary journal: standard 2", 1, 0, "OD", 2, kCoher},
        {"ordinary journal with IFRS entry: standard 2", 1, 1, "OD", 2, 0},
    };
    int n = 0;
    for (const CASE& c : cases) {
        Ifrs(c.gestion, c.saisie);
        R r = Entry(("P" + std::to_string(++n)).c_str(), c.journal, c.norme);
        EXPECT_EQ(Refused([&] { r.Write(); }, c.what).code, c.code) << c.what;
    }
    // A rewrite reads the journal for the same rule.
    Ifrs(1, 0);
    R r(&db);
    IndexOf<CIER_JANUM>(db).ReadEqual(r, "ODIFRS", Date(2026, 4, 10), "P4");
    r.SetER_Norme(1);
    EXPECT_EQ(Refused([&] { r.Update(); }, "rewrite in a reserved journal").code, kCoher);
}

TEST_F(Analytic, AnEntryKeepsWhatIdentifiesIt)
{
    Entry("P1").Write();
    struct CASE {
        const char* what;
        std::function<void(R&)> set;
        short code;
    };
    const CASE cases[] = {
        {"date", [](R& r) { r.SetER_Date(Date(2026, 4, 11)); }, 27878},
        {"plan", [](R& r) { r.SetN_Analytique(2); }, 27750},
        {"section", [](R& r) { r.SetCA_Num("ATELIER2"); }, 27818},
        {"journal", [](R& r) { r.SetJA_Num("ODIFRS"); }, 27879},
        {"document", [](R& r) { r.SetER_Piece("P2"); }, 27880},
        {"label only", [](R& r) { r.SetER_Intitule("Autre libellé"); }, 0},
        {"a total account is not searched again", [](R& r) { r.SetCG_Num("60000000"); }, 0},
    };
    for (const CASE& c : cases) {
        R r(&db);
        IndexOf<CIER_JANUM>(db).ReadEqual(r, "OD", Date(2026, 4, 10), "P1");
        c.set(r);
        const REFUSAL r2 = Refused([&] { r.Update(); }, c.what);
        EXPECT_EQ(r2.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r2.text.empty()) << c.what;
        }
    }
}

TEST_F(Analytic, AJournalInUseIsKept)
{
    Journal("AN", 0);
    Journal("ANIFRS", 1);
    Journal("LIBRE", 0);
    Seed("P1", "OD", 0);
    ChangeDossier([](CPDOSSIER& d) {
        d.SetJA_NumAN("AN");
        d.SetJA_NumANIFRS("ANIFRS");
    });
    struct CASE {
        const char* what;
        const char* code;
        short expected;
        const char* text;
    };
    const CASE cases[] = {
        {"a single entry", "OD", 27887,
         "Le journal analytique OD a des écritures : il ne peut pas être supprimé !"},
        {"the opening-balance journal", "AN", 28962,
         "Le journal analytique AN est le journal des à-nouveaux analytiques : il ne peut pas être supprimé "
         "!"},
        {"the international one, no entry", "ANIFRS", 28963,
         "Le journal analytique ANIFRS est le journal des à-nouveaux analytiques IFRS : il ne peut pas être "
         "supprimé !"},
        {"free", "LIBRE", 0, ""},
    };
    for (const CASE& c : cases) {
        J j(&db);
        StoredJournal(j, c.code);
        j.SetJA_Num("XX"); // edited since the read: the stored code counts
        const REFUSAL r = Refused([&] { j.Delete(); }, c.what);
        EXPECT_EQ(r.code, c.expected) << c.what;
        EXPECT_EQ(r.text, Ansi(c.text)) << c.what;
    }
}

TEST_F(Analytic, AJournalsReservationFollowsItsEntries)
{
    Journal("AN", 0);
    Journal("ANIFRS", 1);
    Journal("VIDE", 0);
    Seed("P1", "OD", 0);
    Seed("P2", "ODIFRS", 2);
    ChangeDossier([](CPDOSSIER& d) {
        d.SetJA_NumAN("AN");
        d.SetJA_NumANIFRS("ANIFRS");
    });
    struct CASE {
        const char* what;
        short gestion, saisie;
        const char* code;
        short ifrs;
        short expected;
    };
    const CASE cases[] = {
        {"reserved while the company keeps no IFRS", 0, 0, "VIDE", 1, kCoher},
        {"reserved with an entry of standard 0", 1, 0, "OD", 1, 28964},
        {"reserved while the opening-balance journal", 1, 0, "AN", 1, 28965},
        {"freed with entries", 1, 0, "ODIFRS", 0, 28966},
        {"freed while the international opening-balance journal", 1, 0, "ANIFRS", 0, 28967},
        {"freed with entries, IFRS entries allowed in ordinary journals", 1, 1, "ODIFRS", 0, 0},
        {"an empty journal reserved", 1, 0, "VIDE", 1, 0},
    };
    for (const CASE& c : cases) {
        Ifrs(c.gestion, c.saisie);
        J j(&db);
        StoredJournal(j, c.code);
        j.SetJA_IFRS(c.ifrs);
        const REFUSAL r = Refused([&] { j.Update(); }, c.what);
        EXPECT_EQ(r.code, c.expected) << c.what;
        if (c.expected > 0) {
            EXPECT_TRUE(Has(r, c.code)) << c.what << ": " << r.text;
        }
    }
    // Reserved from the start only while the company keeps the standard.
    Ifrs(0, 0);
    J j(&db);
    j.SetJA_Num("NEUF");
    j.SetJA_Intitule("Neuf");
    j.SetJA_IFRS(1);
    EXPECT_EQ(Refused([&] { j.Write(); }, "new reserved journal").code, kCoher);
    j.SetJA_Intitule("");
    EXPECT_EQ(Refused([&] { j.Write(); }, "no label").code, kLength);
}

TEST_F(Analytic, AnEnumerationKeepsItsPlanAndLevel)
{
    N e(&db);
    e.Initialize();
    EXPECT_EQ(e.GetN_Analytique(), 1);
    EXPECT_EQ(e.GetEA_Rupture(), 1);
    e.SetEA_Num("NORD");
    e.SetEA_Intitule("Nord");
    e.Write();
    struct CASE {
        const char* what;
        std::function<void(N&)> set;
        short code;
    };
    const CASE cases[] = {
        {"another plan", [](N& n) { n.SetN_Analytique(2); }, 27750},
        {"another level", [](N& n) { n.SetEA_Rupture(3); }, 27876},
        {"no label", [](N& n) { n.SetEA_Intitule(""); }, kLength},
        {"another label", [](N& n) { n.SetEA_Intitule("Région nord"); }, 0},
    };
    for (const CASE& c : cases) {
        N n(&db);
        IndexOf<CIEA_NUM>(db).ReadEqual(n, short{1}, short{1}, "NORD");
        c.set(n);
        EXPECT_EQ(Refused([&] { n.Update(); }, c.what).code, c.code) << c.what;
    }
}

TEST_F(Analytic, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(J&, R&, N&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"journal code of 7", [](J& j, R&, N&) { j.SetJA_Num("ANALYT1"); }, kLength, 19201},
        {"dormant 2", [](J& j, R&, N&) { j.SetJA_Sommeil(2); }, kCoher, 19203},
        {"reserved 2", [](J& j, R&, N&) { j.SetJA_IFRS(2); }, kCoher, 19204},
        {"no date", [](J&, R& r, N&) { r.SetER_Date(0); }, kCoher, 12289},
        {"account with a letter first", [](J&, R& r, N&) { r.SetCG_Num("A601"); }, kCoher, 12290},
        {"plan 12", [](J&, R& r, N&) { r.SetN_Analytique(12); }, kCoher, 12291},
        {"section in lower case", [](J&, R& r, N&) { r.SetCA_Num("atelier"); }, kCoher, 12292},
        {"direction 2", [](J&, R& r, N&) { r.SetER_Sens(2); }, kCoher, 12293},
        {"amount 0.000001", [](J&, R& r, N&) { r.SetER_MontantA(0.000001); }, kCoher, 12296},
        {"type 2", [](J&, R& r, N&) { r.SetER_Type(2); }, kCoher, 12298},
        {"entry journal of 7", [](J&, R& r, N&) { r.SetJA_Num("ANALYT1"); }, kLength, 12299},
        {"document with a dash", [](J&, R& r, N&) { r.SetER_Piece("P-1"); }, kCoher, 12300},
        {"standard 3", [](J&, R& r, N&) { r.SetER_Norme(3); }, kCoher, 12304},
        {"enumeration plan 0", [](J&, R&, N& n) { n.SetN_Analytique(0); }, kCoher, 11777},
        {"level 7", [](J&, R&, N& n) { n.SetEA_Rupture(7); }, kCoher, 11778},
        {"value in lower case", [](J&, R&, N& n) { n.SetEA_Num("nord"); }, kCoher, 11779},
    };
    for (const CASE& c : cases) {
        J j(&db);
        R r = Entry("P1");
        N n(&db);
        n.Initialize();
        const std::string before = ImageOf(j) + ImageOf(r) + ImageOf(n);
        const REFUSAL x = RefusalOf([&] { c.set(j, r, n); });
        EXPECT_EQ(x.code, c.code) << c.what;
        EXPECT_EQ(x.field, c.field) << c.what;
        EXPECT_EQ(ImageOf(j) + ImageOf(r) + ImageOf(n), before) << c.what;
    }
    R r = Entry("P1");
    r.SetN_Analytique(0);
}

} // namespace
