// Budgets: their setters, the centralising budget and the spread they
// name, what keeps a budget, and one line of an account per spread.
#include "cpta/f_budget_indexes.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_ebudget_indexes.h"
#include "cpta/f_enumstat.h"
#include "cptarules/f_budgetappl.h"
#include "modelbase_test_util.h"

using namespace CPTA;
using namespace modelstest;

namespace {

using BD = CFBUDGETAPPL;
using EB = CFEBUDGETAPPL;

class BudgetRules : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "budgets.qcx"; }

    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        SeedAccount("60100000");
        SeedAccount("60200000");
        SeedAccount("6", 1);
        SeedSection(1, "SEC1");
        SeedSection(1, "SEC2");
        SeedSection(1, "TOTAL", 1);
        Seed<CFENUMSTAT>(db, [](CFENUMSTAT& e) {
            e.SetN_Statistique(2);
            e.SetES_Intitule("Nord");
        });
    }
    void SeedBudget(long no, const char* num, short spread = 0, const char* value = "",
                    const char* central = "")
    {
        Seed<CFBUDGET>(db, [&](CFBUDGET& b) {
            b.SetBD_No(no);
            b.SetBD_Num(num);
            b.SetBD_Intitule(num);
            b.SetBD_TRepart(spread);
            b.SetBD_VRepart(value);
            b.SetBD_NumCentr(central);
        });
    }
    void SeedLine(long budget, const char* account)
    {
        Seed<CFEBUDGET>(db, [&](CFEBUDGET& l) {
            l.SetBD_No(budget);
            l.SetCG_Num(account);
        });
    }
    void Fill(BD& b, long no, const char* num)
    {
        b.SetBD_No(no);
        b.SetBD_Num(num);
        b.SetBD_Intitule("Budget");
    }
    REFUSAL WriteLine(long budget, const char* account)
    {
        EB l(&db);
        l.SetBD_No(budget);
        l.SetCG_Num(account);
        return RefusalOf([&] { l.Write(); });
    }
    std::string Budgets_() { return Snapshot(db, CFBUDGET::FILE_NUMBER); }
    std::string Lines() { return Snapshot(db, CFEBUDGET::FILE_NUMBER); }
};

TEST_F(BudgetRules, SettersRefuseWhatTheFieldsCannotHold)
{
    CheckSetters<BD>(
        db, {
                {"number with a dash", [](BD& b) { b.SetBD_Num("B-1"); }, BD::Id::BD_Num, kCoher},
                {"number", [](BD& b) { b.SetBD_Num("B1"); }, 0, 0},
                {"type 3", [](BD& b) { b.SetBD_Type(3); }, BD::Id::BD_Type, kCoher},
                {"direction 2", [](BD& b) { b.SetBD_Sens(2); }, BD::Id::BD_Sens, kCoher},
                {"direction -1", [](BD& b) { b.SetBD_Sens(-1); }, BD::Id::BD_Sens, kCoher},
                {"central in lower case", [](BD& b) { b.SetBD_NumCentr("b1"); }, BD::Id::BD_NumCentr, kCoher},
                {"spread 22", [](BD& b) { b.SetBD_TRepart(22); }, 0, 0},
                {"spread 23", [](BD& b) { b.SetBD_TRepart(23); }, BD::Id::BD_TRepart, kCoher},
            });
    CheckSetters<EB>(db,
                     {
                         {"account of letters", [](EB& l) { l.SetCG_Num("ABC"); }, EB::Id::CG_Num, kCoher},
                         {"account", [](EB& l) { l.SetCG_Num("601A"); }, 0, 0},
                     });
}

TEST_F(BudgetRules, ABudgetNamesAnExistingCentralBudgetAndSpread)
{
    SeedBudget(1, "CENTRAL");
    const struct {
        const char* what;
        short spread;
        const char* value;
        const char* central;
        REFUSAL refusal;
    } cases[] = {
        {"spread value without kind", 0, "SEC1", "", Coher()},
        {"spread kind without value", 1, "", "", Coher()},
        {"unknown central budget", 0, "", "AUTRE",
         Msg(27843, "Le budget de centralisation AUTRE n'existe pas !")},
        {"unknown section", 1, "SEC9", "",
         Msg(27702, "La section analytique SEC9 n'existe pas ou n'est pas une section de détail !")},
        {"total section", 1, "TOTAL", "",
         Msg(27702, "La section analytique TOTAL n'existe pas ou n'est pas une section de détail !")},
        {"section of another plan", 2, "SEC1", "",
         Msg(27702, "La section analytique SEC1 n'existe pas ou n'est pas une section de détail !")},
        {"enumeration of another field", 12, "Nord", "",
         Msg(27844, "L'énuméré statistique Nord n'existe pas !")},
        {"enumeration of another case", 13, "NORD", "",
         Msg(27844, "L'énuméré statistique NORD n'existe pas !")},
        {"enumeration", 13, "Nord", "CENTRAL", {}},
        {"section", 1, "SEC1", "", {}},
        {"no spread", 0, "", "", {}},
    };
    long no = 10;
    for (const auto& c : cases) {
        BD b(&db);
        ++no;
        Fill(b, no, ("B" + std::to_string(no)).c_str());
        b.SetBD_TRepart(c.spread);
        b.SetBD_VRepart(c.value);
        b.SetBD_NumCentr(c.central);
        const std::string before = Budgets_();
        EXPECT_EQ(RefusalOf([&] { b.Write(); }), c.refusal) << c.what;
        if (c.refusal.code) {
            EXPECT_EQ(Budgets_(), before) << c.what;
        }
    }
    BD b(&db);
    Fill(b, 30, "");
    EXPECT_EQ(RefusalOf([&] { b.Write(); }), Coher(kLength));
}

TEST_F(BudgetRules, ARewriteTestsOnlyWhatChanged)
{
    // Stored with a section and a central budget that are gone.
    SeedBudget(1, "B1", 1, "SEC9", "GONE");
    BD b(&db);
    IndexOf<CIBD_NO>(db).ReadEqual(b, 1);
    b.SetBD_Intitule("Renommé");
    EXPECT_EQ(RefusalOf([&] { b.Update(); }), REFUSAL{});

    const std::string before = Budgets_();
    IndexOf<CIBD_NO>(db).ReadEqual(b, 1);
    b.SetBD_VRepart("SEC8");
    EXPECT_EQ(RefusalOf([&] { b.Update(); }),
              Msg(27702, "La section analytique SEC8 n'existe pas ou n'est pas une section de détail !"));
    IndexOf<CIBD_NO>(db).ReadEqual(b, 1);
    b.SetBD_NumCentr("AUTRE");
    EXPECT_EQ(RefusalOf([&] { b.Update(); }), Msg(27843, "Le budget de centralisation AUTRE n'existe pas !"));
    EXPECT_EQ(Budgets_(), before);
}

TEST_F(BudgetRules, ABudgetWithLinesOrCentralisingAnotherIsKept)
{
    SeedBudget(1, "B1");
    SeedBudget(2, "B2", 0, "", "B1");
    SeedBudget(3, "B3");
    SeedLine(3, "60100000");
    const struct {
        long no;
        REFUSAL refusal;
    } cases[] = {
        {1, Msg(27845, "Le budget B1 est le budget de centralisation d'un autre budget !")},
        {3, Msg(27846, "Le budget B3 a des comptes : il ne peut pas être supprimé !")},
        {2, {}},
    };
    for (const auto& c : cases) {
        BD b(&db);
        IndexOf<CIBD_NO>(db).ReadEqual(b, c.no);
        b.SetBD_Num("CHANGE");
        const std::string before = Budgets_();
        EXPECT_EQ(RefusalOf([&] { b.Delete(); }), c.refusal) << c.no;
        if (c.refusal.code) {
            EXPECT_EQ(Budgets_(), before) << c.no;
        }
    }
    // Its central budget gone, B1 may go.
    BD b(&db);
    IndexOf<CIBD_NO>(db).ReadEqual(b, 1);
    EXPECT_EQ(RefusalOf([&] { b.Delete(); }), REFUSAL{});
}

TEST_F(BudgetRules, AnAccountIsInOneBudgetPerSpread)
{
    SeedBudget(1, "B1", 1, "SEC1");
    SeedBudget(2, "B2", 1, "SEC1");
    SeedBudget(3, "B3", 1, "SEC2");
    SeedBudget(4, "B4");
    SeedLine(1, "60100000");
    const struct {
        const char* what;
        long budget;
        const char* account;
        REFUSAL refusal;
    } cases[] = {
        {"no budget", 9, "60100000", Msg(27847, "Le budget de cette ligne n'existe pas !")},
        {"no account", 2, "", Coher(kLength)},
        {"unknown account", 2, "60300000",
         Msg(27701, "Le compte général 60300000 n'existe pas ou n'est pas un compte de détail !")},
        {"total account", 2, "6",
         Msg(27701, "Le compte général 6 n'existe pas ou n'est pas un compte de détail !")},
        {"same spread", 2, "60100000",
         Msg(27848, "Le compte 60100000 est déjà dans le budget B1 avec la même répartition !")},
        {"another section", 3, "60100000", {}},
        {"no spread", 4, "60100000", {}},
        {"another account, same spread", 2, "60200000", {}},
    };
    for (const auto& c : cases) {
        const std::string before = Lines();
        EXPECT_EQ(WriteLine(c.budget, c.account), c.refusal) << c.what;
        if (c.refusal.code) {
            EXPECT_EQ(Lines(), before) << c.what;
        }
    }
}

TEST_F(BudgetRules, ALineKeepsItsBudgetAndAccount)
{
    SeedBudget(1, "B1");
    SeedBudget(2, "B2");
    SeedLine(1, "60100000");
    const std::string before = Lines();
    EB l(&db);
    IndexOf<CIEB_BDNO>(db).ReadEqual(l, 1, "60100000");
    l.SetBD_No(2);
    EXPECT_EQ(RefusalOf([&] { l.Update(); }), Msg(27849, "Une ligne ne peut pas changer de budget !"));
    IndexOf<CIEB_BDNO>(db).ReadEqual(l, 1, "60100000");
    l.SetCG_Num("60200000");
    EXPECT_EQ(RefusalOf([&] { l.Update(); }).code, 27749);
    EXPECT_EQ(Lines(), before);

    SeedLine(7, "60200000");
    const std::string orphan = Lines();
    IndexOf<CIEB_BDNO>(db).ReadEqual(l, 7, "60200000");
    EXPECT_EQ(RefusalOf([&] { l.Delete(); }).code, kNotFound);
    EXPECT_EQ(Lines(), orphan);
    IndexOf<CIEB_BDNO>(db).ReadEqual(l, 1, "60100000");
    EXPECT_EQ(RefusalOf([&] { l.Delete(); }), REFUSAL{});
}

} // namespace
