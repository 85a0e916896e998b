// Revision notes and the tax register: the entry and period they need and
// hold, what a register line names, its period kept on rewrite.
#include <functional>
#include <string>

#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_ecriturec_indexes.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_regrevision_indexes.h"
#include "cpta/f_regtaxe_indexes.h"
#include "cpta/f_taxe_indexes.h"
#include "cptarules/f_regrevisionappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using N = CFREGREVISIONAPPL;
using T = CFREGTAXEAPPL;

class Registers : public CNEWBASE {
protected:
    std::string Name() const override { return "registres.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        CFJOURNAUX j(&db);
        j.SetJO_Num("ACH");
        j.SetJO_Intitule("Achats");
        j.Write();
        AddPeriod("ACH", Date(2026, 4, 1));
        AddAccount("44566000", 0);
        AddAccount("44500000", 1);
        CFCOMPTET t(&db);
        t.SetCT_Num("FOURN1");
        t.SetCT_Intitule("Fournisseur");
        t.Write();
        Tax("T20");
        Entry(1);
        Entry(3);
    }
    void Tax(const char* code)
    {
        CFTAXE t(&db);
        t.SetTA_Code(code);
        t.SetTA_Intitule("TVA");
        t.Write();
    }
    void Entry(long no)
    {
        CFECRITUREC e(&db);
        e.SetEC_No(no);
        e.SetJO_Num("ACH");
        e.SetJM_Date(Date(2026, 4, 1));
        e.SetEC_Jour(10);
        e.SetCG_Num("44566000");
        e.Write();
    }
    N Note(long entry)
    {
        N n(&db);
        n.SetEC_No(entry);
        n.SetRR_Debut(Date(2026, 4, 1));
        n.SetRR_Fin(Date(2026, 4, 30));
        return n;
    }
    T Line(long entry)
    {
        T t(&db);
        t.SetEC_No(entry);
        t.SetRT_DateReg(Date(2026, 4, 10));
        t.SetRT_DatePiece(Date(2026, 4, 10));
        t.SetJM_Date(Date(2026, 4, 1));
        t.SetCT_Num("FOURN1");
        t.SetCG_Num(0, "44566000");
        t.SetTA_Code(0, "T20");
        return t;
    }
    // The entry no and its period held by nobody: a refused or ended
    // operation let go.
    bool EntryFree(long no)
    {
        CFECRITUREC e(&db);
        IndexOf<CIEC_ECNO>(db).ReadEqual(e, no);
        CFJMOUV m(&db);
        IndexOf<CIJM_DATE>(db).ReadEqual(m, e.GetJM_Date(), e.GetJO_Num());
        return !e.IsLockMo() && !m.IsLockMo();
    }
    std::string Notes() { return Snapshot(db, CFREGREVISION::FILE_NUMBER); }
    std::string Lines() { return Snapshot(db, CFREGTAXE::FILE_NUMBER); }
};

TEST_F(Registers, ANoteOrARegisterLineNeedsItsEntry)
{
    struct CASE {
        const char* what;
        std::function<void()> write;
        std::function<std::string()> file;
        short code;
    };
    const CASE cases[] = {
        {"note of a missing entry, a later one existing", [&] { Note(2).Write(); }, [&] { return Notes(); },
         27863},
        {"register line of a missing entry", [&] { Line(2).Write(); }, [&] { return Lines(); }, 27863},
        {"note of an entry", [&] { Note(1).Write(); }, [&] { return Notes(); }, 0},
        {"register line of an entry", [&] { Line(1).Write(); }, [&] { return Lines(); }, 0},
    };
    for (const CASE& c : cases) {
        const std::string before = c.file();
        const REFUSAL r = RefusalOf(c.write);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(r.field, 0) << c.what;
            EXPECT_EQ(r.text, Ansi("L'écriture générale n'existe pas !")) << c.what;
            EXPECT_EQ(c.file(), before) << c.what;
        }
        EXPECT_TRUE(EntryFree(1)) << c.what;
        EXPECT_TRUE(EntryFree(3)) << c.what;
    }
}

TEST_F(Registers, ARegisterLineNamesExistingAccountsAndCodes)
{
    struct CASE {
        const char* what;
        std::function<void(T&)> set;
        short code;
        const char* arg;
    };
    const CASE cases[] = {
        {"unknown third party", [](T& t) { t.SetCT_Num("CLIENT9"); }, 27780, "CLIENT9"},
        {"total tax account in column 3", [](T& t) { t.SetCG_Num(2, "44500000"); }, 27863, nullptr},
        {"unknown tax account", [](T& t) { t.SetCG_Num(4, "44599999"); }, 27863, nullptr},
        {"unknown tax code", [](T& t) { t.SetTA_Code(1, "T99"); }, 27721, "T99"},
        {"no third party, empty columns", [](T& t) { t.SetCT_Num(""); }, 0, nullptr},
    };
    for (const CASE& c : cases) {
        T t = Line(1);
        c.set(t);
        const std::string before = Lines();
        const REFUSAL r = RefusalOf([&] { t.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
            if (c.arg) {
                EXPECT_TRUE(Has(r, c.arg)) << c.what << ": " << r.text;
            }
            EXPECT_EQ(Lines(), before) << c.what;
            EXPECT_TRUE(EntryFree(1)) << c.what;
        }
    }
}

TEST_F(Registers, ARewriteTestsWhatChangedAndKeepsThePeriod)
{
    Line(1).Write();
    // The tax code goes; the line that names it can still be rewritten.
    CFTAXE tax(&db);
    IndexOf<CITA_CODE>(db).ReadEqual(tax, "T20");
    tax.Delete();
    struct CASE {
        const char* what;
        std::function<void(T&)> set;
        short code;
    };
    const CASE cases[] = {
        {"unchanged, its tax code gone", [](T&) {}, 0},
        {"another period", [](T& t) { t.SetJM_Date(Date(2026, 5, 1)); }, 27865},
        {"a new unknown code", [](T& t) { t.SetTA_Code(2, "T99"); }, 27721},
        {"a total account in a new column", [](T& t) { t.SetCG_Num(1, "44500000"); }, 27863},
        {"an unknown third party is not searched again", [](T& t) { t.SetCT_Num("CLIENT9"); }, 0},
    };
    for (const CASE& c : cases) {
        T t(&db);
        IndexOf<CIRT_ECNO>(db).ReadEqual(t, 1L);
        c.set(t);
        const std::string before = Lines();
        const REFUSAL r = RefusalOf([&] { t.Update(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
            EXPECT_EQ(Lines(), before) << c.what;
        }
        EXPECT_TRUE(EntryFree(1)) << c.what;
    }
    T t(&db);
    IndexOf<CIRT_ECNO>(db).ReadEqual(t, 1L);
    t.SetJM_Date(Date(2026, 5, 1));
    EXPECT_EQ(RefusalOf([&] { t.Update(); }).text,
              Ansi("La période d'une ligne du registre des taxes ne peut pas être modifiée !"));
}

TEST_F(Registers, ANotesPeriodRunsForward)
{
    struct CASE {
        const char* what;
        PACKEDDATE fin;
        short code;
    };
    const CASE cases[] = {
        {"ends the day before it starts", Date(2026, 3, 31), kCoher},
        {"one day", Date(2026, 4, 1), 0},
    };
    for (const CASE& c : cases) {
        N n = Note(1);
        n.SetRR_Fin(c.fin);
        const std::string before = Notes();
        const REFUSAL r = RefusalOf([&] { n.Write(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
        if (c.code) {
            EXPECT_EQ(Notes(), before) << c.what;
        }
    }
}

TEST_F(Registers, DeletingFollowsTheStoredEntry)
{
    Note(1).Write();
    Line(1).Write();
    Note(3).Write();
    Line(3).Write();
    // Edited since the read: the stored entry is the one held.
    N note(&db);
    IndexOf<CIRR_ECNO>(db).ReadEqual(note, 1L);
    note.SetEC_No(2);
    EXPECT_EQ(RefusalOf([&] { note.Delete(); }).code, 0);
    T line(&db);
    IndexOf<CIRT_ECNO>(db).ReadEqual(line, 1L);
    line.SetEC_No(2);
    EXPECT_EQ(RefusalOf([&] { line.Delete(); }).code, 0);
    EXPECT_TRUE(EntryFree(1));

    // The entry of the others has gone.
    CFECRITUREC entry(&db);
    IndexOf<CIEC_ECNO>(db).ReadEqual(entry, 3L);
    entry.Delete();
    IndexOf<CIRR_ECNO>(db).ReadEqual(note, 3L);
    IndexOf<CIRT_ECNO>(db).ReadEqual(line, 3L);
    const std::string notes = Notes();
    const std::string lines = Lines();
    EXPECT_EQ(RefusalOf([&] { note.Delete(); }).code, kNotFound);
    EXPECT_EQ(RefusalOf([&] { line.Delete(); }).code, kNotFound);
    EXPECT_EQ(Notes(), notes);
    EXPECT_EQ(Lines(), lines);
}

TEST_F(Registers, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(N&, T&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"note without start", [](N& n, T&) { n.SetRR_Debut(0); }, 10498},
        {"note ending on 31 April", [](N& n, T&) { n.SetRR_Fin(Date(2026, 4, 31)); }, 10499},
        {"revised on 30 February", [](N& n, T&) { n.SetRR_DateRev(Date(2026, 2, 30)); }, 10504},
        {"controlled on day 0", [](N& n, T&) { n.SetRR_DateCont(Date(2026, 2, 0)); }, 10505},
        {"register type 6", [](N&, T& t) { t.SetRT_Type(6); }, 10755},
        {"no register date", [](N&, T& t) { t.SetRT_DateReg(0); }, 10756},
        {"no document date", [](N&, T& t) { t.SetRT_DatePiece(0); }, 10757},
        {"third party in lower case", [](N&, T& t) { t.SetCT_Num("fourn1"); }, 10759},
        {"origin 5", [](N&, T& t) { t.SetTA_Provenance(1, 5); }, 10760},
        {"tax account with a letter first", [](N&, T& t) { t.SetCG_Num(0, "A4456"); }, 10763},
        {"rate type 3", [](N&, T& t) { t.SetTA_TTaux(0, 3); }, 10764},
        {"tax code in lower case", [](N&, T& t) { t.SetTA_Code(4, "t20"); }, 10768},
        {"period on the 2nd", [](N&, T& t) { t.SetJM_Date(Date(2026, 4, 2)); }, 10757},
        {"no period", [](N&, T& t) { t.SetJM_Date(0); }, 10757},
    };
    for (const CASE& c : cases) {
        N n = Note(1);
        T t = Line(1);
        const std::string note(static_cast<const char*>(n.GetImage()), n.GetImageSize());
        const std::string line(static_cast<const char*>(t.GetImage()), t.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(n, t); });
        EXPECT_EQ(r.code, kCoher) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(n.GetImage()), n.GetImageSize()), note) << c.what;
        EXPECT_EQ(std::string(static_cast<const char*>(t.GetImage()), t.GetImageSize()), line) << c.what;
    }
    N n = Note(1);
    n.SetRR_DateRev(0);
    n.SetRR_DateCont(Date(2026, 5, 2));
    T t = Line(1);
    t.SetCG_Num(3, "");
    t.SetTA_Code(3, "");
    t.SetTA_Provenance(4, 4);
    t.SetTA_TTaux(4, 2);
    t.SetRT_Type(5);
}

} // namespace
