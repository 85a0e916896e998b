// Bank statements, their lines, label lines and links: the bank account,
// statement and line each needs, identities kept on rewrite, a statement
// with lines and a line still in use kept.
#include <functional>
#include <string>

#include "cpta/f_banque_indexes.h"
#include "cpta/f_ebanque.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_eextrait_indexes.h"
#include "cpta/f_eextraitec_indexes.h"
#include "cpta/f_eextraitlib_indexes.h"
#include "cpta/f_extrait_indexes.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_journaux.h"
#include "cptarules/f_extraitappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using X = CFEXTRAITAPPL;
using L = CFEEXTRAITAPPL;
using B = CFEEXTRAITLIBAPPL;
using K = CFEEXTRAITECAPPL;

const PACKEDDATE kAnc = Date(2026, 3, 31);
const PACKEDDATE kNouv = Date(2026, 4, 30);

class Statements : public CNEWBASE {
protected:
    std::string Name() const override { return "extraits.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        CFBANQUE b(&db);
        b.SetBQ_No(1);
        b.SetBQ_Abrege("BDC");
        b.SetBQ_Intitule("Banque du Centre");
        b.Write();
        Account(1);
        Account(5);
        CFJOURNAUX j(&db);
        j.SetJO_Num("BQ");
        j.SetJO_Intitule("Banque");
        j.Write();
        AddPeriod("BQ", Date(2026, 4, 1));
        CFECRITUREC e(&db);
        e.SetEC_No(1);
        e.SetJO_Num("BQ");
        e.SetJM_Date(Date(2026, 4, 1));
        e.SetCG_Num("51200000");
        e.Write();
    }
    void Account(long no)
    {
        CFEBANQUE a(&db);
        a.SetBQ_No(1);
        a.SetEB_No(no);
        a.SetEB_Abrege(("CPT" + std::to_string(no)).c_str());
        a.SetEB_Compte(("0000" + std::to_string(no)).c_str());
        a.Write();
    }
    X Header(long no, long account = 1)
    {
        X x(&db);
        x.SetEX_No(no);
        x.SetEB_No(account);
        x.SetEX_Reference(("REL" + std::to_string(no)).c_str());
        x.SetEX_AncDate(kAnc);
        // One new-balance date per account: the others close in May.
        x.SetEX_NouvDate(no == 1 ? kNouv : Date(2026, 5, static_cast<int>(no)));
        return x;
    }
    L Line(long statement, short no, PACKEDDATE op = Date(2026, 4, 10))
    {
        L l(&db);
        l.SetEX_No(statement);
        l.SetEE_Ligne(no);
        l.SetEE_DateOp(op);
        l.SetEE_DateVal(op);
        l.SetEE_Montant(100);
        l.SetEE_MontantCpta(100);
        return l;
    }
    B Label(long statement, short line, short no)
    {
        B b(&db);
        b.SetEX_No(statement);
        b.SetEE_Ligne(line);
        b.SetEL_Ligne(no);
        b.SetEL_Intitule("Virement");
        return b;
    }
    K Link(long statement, short line, long entry)
    {
        K k(&db);
        k.SetEX_No(statement);
        k.SetEE_Ligne(line);
        k.SetEC_No(entry);
        return k;
    }
    // The stored statement, line, label line or link.
    void Stored(X& x, long no) { IndexOf<CIEX_NO>(db).ReadEqual(x, no); }
    void Stored(L& l, long x, short no) { IndexOf<CIEE_LIGNE>(db).ReadEqual(l, x, no); }
    // Nobody holds the bank or the statement: a refused or ended operation
    // let go.
    bool Free()
    {
        CFBANQUE b(&db);
        IndexOf<CIBQ_NO>(db).ReadEqual(b, 1L);
        if (b.IsLockMo()) return false;
        CFEXTRAIT x(&db);
        const auto& headers = IndexOf<CIEX_NO>(db);
        for (headers.First(&x); !headers.GetFI(); headers.Next(&x))
            if (x.IsLockMo()) return false;
        return true;
    }
    std::string All()
    {
        return Snapshot(db, CFEXTRAIT::FILE_NUMBER) + Snapshot(db, CFEEXTRAIT::FILE_NUMBER) +
               Snapshot(db, CFEEXTRAITLIB::FILE_NUMBER) + Snapshot(db, CFEEXTRAITEC::FILE_NUMBER);
    }
    // The operation's refusal; a refusal leaves every record and no lock.
    REFUSAL Refused(const std::function<void()>& call, const char* what)
    {
        const REFUSAL r = RefusalKeeping([&] { return All(); }, call, what);
        EXPECT_TRUE(Free()) << what;
        return r;
    }
};

TEST_F(Statements, AStatementNeedsItsBankAccount)
{
    struct CASE {
        const char* what;
        std::function<void(X&)> set;
        short code;
        const char* text;
    };
    const CASE cases[] = {
        {"empty reference, before any read",
         [](X& x) {
             x.SetEX_Reference("");
             x.SetEB_No(3);
         },
         kLength, ""},
        {"new balance before the old", [](X& x) { x.SetEX_NouvDate(Date(2026, 3, 30)); }, kCoher, ""},
        {"missing bank account, a greater one existing", [](X& x) { x.SetEB_No(3); }, 27866,
         "Le compte bancaire de cet extrait n'existe pas !"},
        {"new balance on the old balance's date", [](X& x) { x.SetEX_NouvDate(kAnc); }, 0, ""},
    };
    for (const CASE& c : cases) {
        X x = Header(1);
        c.set(x);
        const REFUSAL r = Refused([&] { x.Write(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
        EXPECT_EQ(r.text, Ansi(c.text)) << c.what;
    }
}

TEST_F(Statements, AStatementKeepsItsIdentity)
{
    Header(1).Write();
    struct CASE {
        const char* what;
        std::function<void(X&)> set;
        short code;
    };
    const CASE cases[] = {
        {"another type, nothing else", [](X& x) { x.SetEX_Type(1); }, 27867},
        {"another old-balance date", [](X& x) { x.SetEX_AncDate(Date(2026, 3, 30)); }, 27868},
        {"another bank account", [](X& x) { x.SetEB_No(5); }, 27869},
        {"another state and reference",
         [](X& x) {
             x.SetEX_Etat(2);
             x.SetEX_Reference("REL1B");
         },
         0},
    };
    for (const CASE& c : cases) {
        X x(&db);
        Stored(x, 1);
        c.set(x);
        const REFUSAL r = Refused([&] { x.Update(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
    }
}

TEST_F(Statements, AStatementWithLinesIsKept)
{
    Header(1).Write();
    Header(2).Write();
    Line(1, 1).Write();
    // Label lines and links without their line are not the header's.
    CFEEXTRAITLIB label(&db);
    label.CopyImageFrom(Label(2, 1, 1).GetImage());
    label.Write();
    CFEEXTRAITEC link(&db);
    link.CopyImageFrom(Link(2, 1, 1).GetImage());
    link.Write();
    X x(&db);
    Stored(x, 1);
    const REFUSAL r = Refused([&] { x.Delete(); }, "one line");
    EXPECT_EQ(r.code, 27870);
    EXPECT_EQ(r.text, Ansi("L'extrait REL1 contient des lignes : il ne peut pas être supprimé !"));

    const std::string labels = Snapshot(db, CFEEXTRAITLIB::FILE_NUMBER);
    const std::string links = Snapshot(db, CFEEXTRAITEC::FILE_NUMBER);
    Stored(x, 2);
    EXPECT_EQ(Refused([&] { x.Delete(); }, "no line").code, 0);
    EXPECT_FALSE(IndexOf<CIEX_NO>(db).Exist(2L));
    EXPECT_EQ(Snapshot(db, CFEEXTRAITLIB::FILE_NUMBER), labels);
    EXPECT_EQ(Snapshot(db, CFEEXTRAITEC::FILE_NUMBER), links);
}

TEST_F(Statements, ALineFallsWithinItsStatement)
{
    Header(1).Write();
    Header(2).Write();
    struct CASE {
        const char* what;
        std::function<void()> call;
        short code;
    };
    const CASE cases[] = {
        {"no statement", [&] { Line(3, 1).Write(); }, 27871},
        {"on the new balance's date", [&] { Line(1, 1, kNouv).Write(); }, 0},
        {"the day after", [&] { Line(1, 2, Date(2026, 5, 1)).Write(); }, 28932},
        {"rewritten the day after",
         [&] {
             L l(&db);
             Stored(l, 1, 1);
             l.SetEE_DateOp(Date(2026, 5, 1));
             l.Update();
         },
         28932},
        {"moved to another statement",
         [&] {
             L l(&db);
             Stored(l, 1, 1);
             l.SetEX_No(2);
             l.Update();
         },
         27872},
        {"renumbered",
         [&] {
             L l(&db);
             Stored(l, 1, 1);
             l.SetEE_Ligne(7);
             l.Update();
         },
         27873},
        {"rewritten within",
         [&] {
             L l(&db);
             Stored(l, 1, 1);
             l.SetEE_DateOp(Date(2026, 4, 2));
             l.Update();
         },
         0},
    };
    for (const CASE& c : cases) {
        const REFUSAL r = Refused(c.call, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
    }
    EXPECT_EQ(RefusalOf([&] { Line(1, 2, Date(2026, 5, 1)).Write(); }).text,
              Ansi("La date d'opération est postérieure à la date du nouveau solde de l'extrait !"));
}

// A line reconciled (state 1) or still linked to entries of its own stays;
// the links of the other lines do not keep it.
TEST_F(Statements, ALineInUseIsKept)
{
    struct CASE {
        const char* what;
        std::function<void(long)> seed;
        short code;
    };
    const CASE cases[] = {
        {"state 1",
         [&](long x) {
             L l = Line(x, 1);
             l.SetEE_Etat(1);
             l.Write();
         },
         27874},
        {"a link of its own",
         [&](long x) {
             Line(x, 1).Write();
             Link(x, 1, 1).Write();
         },
         27874},
        {"a link of the next line only",
         [&](long x) {
             Line(x, 1).Write();
             Line(x, 2).Write();
             Link(x, 2, 1).Write();
         },
         0},
        {"a link of the next statement's line",
         [&](long x) {
             Line(x, 1).Write();
             Line(x + 1, 1).Write();
             Link(x + 1, 1, 1).Write();
         },
         0},
        {"no link", [&](long x) { Line(x, 1).Write(); }, 0},
    };
    long x = 1;
    for (const CASE& c : cases) {
        Header(x).Write();
        Header(x + 1).Write();
        c.seed(x);
        L l(&db);
        Stored(l, x, 1);
        l.SetEE_Etat(0); // edited since the read: the stored state counts
        const REFUSAL r = Refused([&] { l.Delete(); }, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(
                r.text,
                Ansi("Cette ligne d'extrait est pointée ou rapprochée : elle ne peut pas être supprimée !"))
                << c.what;
        } else {
            EXPECT_FALSE(IndexOf<CIEE_LIGNE>(db).Exist(x, short{1})) << c.what;
        }
        x += 2;
    }
}

TEST_F(Statements, LabelLinesAndLinksBelongToAnExistingLine)
{
    Header(1).Write();
    Line(1, 1).Write();
    struct CASE {
        const char* what;
        std::function<void()> call;
        short code;
    };
    const CASE cases[] = {
        {"label of a missing line", [&] { Label(1, 2, 1).Write(); }, 27875},
        {"label", [&] { Label(1, 1, 1).Write(); }, 0},
        {"label renumbered",
         [&] {
             B b(&db);
             IndexOf<CIEL_EXNO>(db).ReadEqual(b, 1L, short{1}, short{1});
             b.SetEL_Ligne(2);
             b.Update();
         },
         27873},
        {"link to a missing entry", [&] { Link(1, 1, 9).Write(); }, 27863},
        {"link of a missing line", [&] { Link(1, 2, 1).Write(); }, 27875},
        {"link", [&] { Link(1, 1, 1).Write(); }, 0},
        {"link to another entry",
         [&] {
             K k(&db);
             IndexOf<CIEE_EXNO>(db).ReadEqual(k, 1L, short{1}, 1L);
             k.SetEC_No(2);
             k.Update();
         },
         27864},
        {"label deleted",
         [&] {
             B b(&db);
             IndexOf<CIEL_EXNO>(db).ReadEqual(b, 1L, short{1}, short{1});
             b.Delete();
         },
         0},
        {"link deleted",
         [&] {
             K k(&db);
             IndexOf<CIEE_EXNO>(db).ReadEqual(k, 1L, short{1}, 1L);
             k.Delete();
         },
         0},
    };
    for (const CASE& c : cases) {
        const REFUSAL r = Refused(c.call, c.what);
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_FALSE(r.text.empty()) << c.what;
        }
    }
}

TEST_F(Statements, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(X&, L&, B&, K&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"type 2", [](X& x, L&, B&, K&) { x.SetEX_Type(2); }, kCoher, 11012},
        {"reference of 16", [](X& x, L&, B&, K&) { x.SetEX_Reference("1234567890123456"); }, kLength, 11013},
        {"statement state 3", [](X& x, L&, B&, K&) { x.SetEX_Etat(3); }, kCoher, 11014},
        {"old balance on 31 April", [](X& x, L&, B&, K&) { x.SetEX_AncDate(Date(2026, 4, 31)); }, kCoher,
         11015},
        {"no new balance date", [](X& x, L&, B&, K&) { x.SetEX_NouvDate(0); }, kCoher, 11017},
        {"no bank account", [](X& x, L&, B&, K&) { x.SetEB_No(0); }, kCoher, 11018},
        {"line 0", [](X&, L& l, B&, K&) { l.SetEE_Ligne(0); }, kCoher, 11266},
        {"no operation date", [](X&, L& l, B&, K&) { l.SetEE_DateOp(0); }, kCoher, 11267},
        {"no value date", [](X&, L& l, B&, K&) { l.SetEE_DateVal(0); }, kCoher, 11268},
        {"document in lower case", [](X&, L& l, B&, K&) { l.SetEE_Piece("ch12"); }, kCoher, 11270},
        {"line state 2", [](X&, L& l, B&, K&) { l.SetEE_Etat(2); }, kCoher, 11271},
        {"unavailable 2", [](X&, L& l, B&, K&) { l.SetEE_Indispo(2); }, kCoher, 11272},
        {"exempt -1", [](X&, L& l, B&, K&) { l.SetEE_Exo(-1); }, kCoher, 11273},
        {"amount 0.000001", [](X&, L& l, B&, K&) { l.SetEE_Montant(0.000001); }, kCoher, 11280},
        {"reference of 17", [](X&, L& l, B&, K&) { l.SetEE_Ref("12345678901234567"); }, kLength, 11281},
        {"internal code of 5", [](X&, L& l, B&, K&) { l.SetEE_CodeInterne("ABCDE"); }, kLength, 11282},
        {"interbank code, a digit and a letter", [](X&, L& l, B&, K&) { l.SetIB_AFB("0A"); }, kCoher, 11283},
        {"interbank code of three digits", [](X&, L& l, B&, K&) { l.SetIB_AFB("012"); }, kLength, 11283},
        {"rejection 51", [](X&, L& l, B&, K&) { l.SetN_Rejet(51); }, kCoher, 11284},
        {"letter with a dash", [](X&, L& l, B&, K&) { l.SetEE_Lettre("A-"); }, kCoher, 11285},
        {"account amount 0", [](X&, L& l, B&, K&) { l.SetEE_MontantCpta(0); }, kCoher, 11286},
        {"label of line 0", [](X&, L&, B& b, K&) { b.SetEE_Ligne(0); }, kLength, 21762},
        {"label line 0", [](X&, L&, B& b, K&) { b.SetEL_Ligne(0); }, kLength, 21763},
        {"label type 3", [](X&, L&, B& b, K&) { b.SetEL_Type(3); }, kCoher, 21764},
        {"label of 71", [](X&, L&, B& b, K&) { b.SetEL_Intitule(std::string(71, 'A').c_str()); }, kLength,
         21765},
        {"link of line -1", [](X&, L&, B&, K& k) { k.SetEE_Ligne(-1); }, kCoher, 11522},
        {"link to entry 0", [](X&, L&, B&, K& k) { k.SetEC_No(0); }, kCoher, 11523},
    };
    for (const CASE& c : cases) {
        X x = Header(1);
        L l = Line(1, 1);
        B b = Label(1, 1, 1);
        K k = Link(1, 1, 1);
        const std::string before = ImageOf(x) + ImageOf(l) + ImageOf(b) + ImageOf(k);
        const REFUSAL r = RefusalOf([&] { c.set(x, l, b, k); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(ImageOf(x) + ImageOf(l) + ImageOf(b) + ImageOf(k), before) << c.what;
    }
    L l = Line(1, 1);
    l.SetIB_AFB("05");
    l.SetEE_Lettre("aB1");
    l.SetEE_Montant(-0.01);
    X x = Header(1);
    x.SetEX_AncDate(0);
    x.SetEX_Reference("123456789012345");
}

} // namespace
