// Distribution and payment models: their setters, the shortcut set, a
// line's model and account, the spread value, sorted payment days, and
// what keeps a model.
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_emodeleg_indexes.h"
#include "cpta/f_emodeler_indexes.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modeleg_indexes.h"
#include "cpta/f_modeler_indexes.h"
#include "cpta/f_piece.h"
#include "cptarules/f_modelegappl.h"
#include "cptarules/f_modelerappl.h"
#include "modelbase_test_util.h"

using namespace CPTA;
using namespace modelstest;

namespace {

using MG = CFMODELEGAPPL;
using EG = CFEMODELEGAPPL;
using MR = CFMODELERAPPL;
using ER = CFEMODELERAPPL;

class Modeles : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "modeles_rep.qcx"; }

    void SeedDistribution(long no, const char* title, const char* shortcut = "", short type = 0)
    {
        Seed<CFMODELEG>(db, [&](CFMODELEG& m) {
            m.SetMG_No(no);
            m.SetMG_Intitule(title);
            m.SetMG_Raccourci(shortcut);
            m.SetMG_Type(type);
        });
    }
    void SeedDistributionLine(long model, const char* num)
    {
        Seed<CFEMODELEG>(db, [&](CFEMODELEG& l) {
            l.SetMG_No(model);
            l.SetCX_Num(num);
            l.SetEG_TRepart(1);
        });
    }
    void SeedPayment(long no, const char* title)
    {
        Seed<CFMODELER>(db, [&](CFMODELER& m) {
            m.SetMR_No(no);
            m.SetMR_Intitule(title);
        });
    }
    void SeedPaymentLine(long model, short days)
    {
        Seed<CFEMODELER>(db, [&](CFEMODELER& l) {
            l.SetMR_No(model);
            l.SetN_Reglement(1);
            l.SetER_NbJour(days);
            l.SetER_TRepart(1);
        });
    }
    // A line that passes every check, on general account 60100000.
    void FillLine(EG& l, long model, short plan = 0, const char* num = "60100000")
    {
        l.SetMG_No(model);
        l.SetN_Analytique(plan);
        l.SetCX_Num(num);
        l.SetEG_TRepart(0);
        l.SetEG_VRepart(100);
    }
    std::string Distributions() { return Snapshot(db, CFMODELEG::FILE_NUMBER); }
    std::string DistributionLines() { return Snapshot(db, CFEMODELEG::FILE_NUMBER); }
    std::string PaymentLines() { return Snapshot(db, CFEMODELER::FILE_NUMBER); }
};

TEST_F(Modeles, SettersRefuseWhatTheFieldsCannotHold)
{
    CheckSetters<MG>(
        db,
        {
            {"type 1", [](MG& m) { m.SetMG_Type(1); }, 0, 0},
            {"type 2", [](MG& m) { m.SetMG_Type(2); }, MG::Id::MG_Type, kCoher},
            {"type -1", [](MG& m) { m.SetMG_Type(-1); }, MG::Id::MG_Type, kCoher},
            {"shortcut of 6", [](MG& m) { m.SetMG_Raccourci("ABC123"); }, 0, 0},
            {"shortcut of 7", [](MG& m) { m.SetMG_Raccourci("ABC1234"); }, MG::Id::MG_Raccourci, kLength},
            {"shortcut in lower case", [](MG& m) { m.SetMG_Raccourci("abc"); }, MG::Id::MG_Raccourci, kCoher},
        });
    CheckSetters<EG>(db,
                     {
                         {"plan 11", [](EG& l) { l.SetN_Analytique(11); }, 0, 0},
                         {"plan 12", [](EG& l) { l.SetN_Analytique(12); }, EG::Id::N_Analytique, kCoher},
                         {"plan -1", [](EG& l) { l.SetN_Analytique(-1); }, EG::Id::N_Analytique, kCoher},
                         {"account with a dash", [](EG& l) { l.SetCX_Num("601-1"); }, EG::Id::CX_Num, kCoher},
                         {"spread type 3", [](EG& l) { l.SetEG_TRepart(3); }, EG::Id::EG_TRepart, kCoher},
                     });
    CheckSetters<ER>(
        db, {
                {"payment method 0", [](ER& l) { l.SetN_Reglement(0); }, ER::Id::N_Reglement, kCoher},
                {"payment method 31", [](ER& l) { l.SetN_Reglement(31); }, ER::Id::N_Reglement, kCoher},
                {"payment method 30", [](ER& l) { l.SetN_Reglement(30); }, 0, 0},
                {"condition 3", [](ER& l) { l.SetER_Condition(3); }, ER::Id::ER_Condition, kCoher},
                {"1000 days", [](ER& l) { l.SetER_NbJour(1000); }, ER::Id::ER_NbJour, kCoher},
                {"999 days", [](ER& l) { l.SetER_NbJour(999); }, 0, 0},
                {"day 32", [](ER& l) { l.SetER_JourTb(2, 32); }, ER::Id::ER_JourTb, kCoher},
                {"day -1", [](ER& l) { l.SetER_JourTb(0, -1); }, ER::Id::ER_JourTb, kCoher},
                {"day 31", [](ER& l) { l.SetER_JourTb(5, 31); }, 0, 0},
                {"spread type -1", [](ER& l) { l.SetER_TRepart(-1); }, ER::Id::ER_TRepart, kCoher},
            });
    ER fresh(&db);
    fresh.Initialize();
    EXPECT_EQ(fresh.GetN_Reglement(), 1);
}

TEST_F(Modeles, AShortcutIsFreeInTheWholeSetTheGeneralAccountsFirst)
{
    SeedAccount("60100000", 0, "GEN");
    SeedAccount("60200000", 0, "DBL");
    SeedSection(1, "SEC1", 0, "SEC");
    Seed<CFCOMPTET>(db, [](CFCOMPTET& t) {
        t.SetCT_Num("CLIENT1");
        t.SetCT_Intitule("Client");
        t.SetCT_Raccourci("TIE");
    });
    Seed<CFPIECE>(db, [](CFPIECE& p) {
        p.SetPI_No(1);
        p.SetPI_Intitule("Paie");
        p.SetPI_Raccourci("PIE");
    });
    SeedDistribution(1, "Frais", "REP");
    SeedDistribution(2, "Double", "DBL");
    Seed<CFLIBELLE>(db, [](CFLIBELLE& l) {
        l.SetLB_Intitule("Loyer");
        l.SetLB_Raccourci("LIB");
    });
    const struct {
        const char* shortcut;
        REFUSAL refusal;
    } cases[] = {
        {"GEN", Msg(27714, "Le raccourci GEN est déjà utilisé par un compte général !")},
        {"SEC", Msg(27717, "Le raccourci SEC est déjà utilisé par une section analytique !")},
        {"TIE", Msg(27718, "Le raccourci TIE est déjà utilisé par un compte tiers !")},
        {"PIE", Msg(27715, "Le raccourci PIE est déjà utilisé par un modèle de saisie !")},
        {"REP", Msg(27716, "Le raccourci REP est déjà utilisé par un modèle de répartition !")},
        {"LIB", Msg(27719, "Le raccourci LIB est déjà utilisé par un libellé !")},
        {"DBL", Msg(27714, "Le raccourci DBL est déjà utilisé par un compte général !")},
        {"", {}},
        {"NEUF", {}},
    };
    long no = 10;
    for (const auto& c : cases) {
        MG m(&db);
        m.SetMG_No(++no);
        m.SetMG_Intitule(("Nouveau " + std::to_string(no)).c_str());
        m.SetMG_Raccourci(c.shortcut);
        const std::string before = Distributions();
        EXPECT_EQ(RefusalOf([&] { m.Write(); }), c.refusal) << c.shortcut;
        if (c.refusal.code) {
            EXPECT_EQ(Distributions(), before) << c.shortcut;
        }
    }
}

TEST_F(Modeles, ARewriteKeepsTheTypeAndTestsOnlyAChangedShortcut)
{
    SeedAccount("60100000", 0, "GEN");
    // Stored before the account took the shortcut: renaming it passes.
    SeedDistribution(1, "Frais", "GEN");
    SeedDistribution(2, "Loyers", "LOY");
    MG m(&db);
    IndexOf<CIMG_NO>(db).ReadEqual(m, 1);
    m.SetMG_Intitule("Frais généraux");
    EXPECT_EQ(RefusalOf([&] { m.Update(); }), REFUSAL{});

    const std::string before = Distributions();
    IndexOf<CIMG_NO>(db).ReadEqual(m, 2);
    m.SetMG_Type(1);
    EXPECT_EQ(RefusalOf([&] { m.Update(); }),
              Msg(27830, "Le type d'un modèle de répartition ne peut pas être modifié !"));
    IndexOf<CIMG_NO>(db).ReadEqual(m, 2);
    m.SetMG_Raccourci("GEN");
    EXPECT_EQ(RefusalOf([&] { m.Update(); }),
              Msg(27714, "Le raccourci GEN est déjà utilisé par un compte général !"));
    IndexOf<CIMG_NO>(db).ReadEqual(m, 2);
    m.SetMG_Raccourci("");
    m.SetMG_Intitule("");
    EXPECT_EQ(RefusalOf([&] { m.Update(); }), Coher(kLength));
    EXPECT_EQ(Distributions(), before);
}

TEST_F(Modeles, ALineNeedsItsModelADetailAccountAndASpreadThatFitsItsType)
{
    SeedAccount("60100000");
    SeedAccount("6", 1);
    SeedSection(1, "SEC1");
    SeedSection(1, "TOTAL", 1);
    SeedDistribution(1, "Frais");
    const struct {
        const char* what;
        std::function<void(EG&)> change;
        REFUSAL refusal;
    } cases[] = {
        {"no model", [](EG& l) { l.SetMG_No(9); }, Msg(27832, "Le modèle de cette ligne n'existe pas !")},
        {"type 1 with a value", [](EG& l) { l.SetEG_TRepart(1), l.SetEG_VRepart(0.5); }, Coher()},
        {"type 0 without value", [](EG& l) { l.SetEG_VRepart(0); }, Coher()},
        {"type 2 without value", [](EG& l) { l.SetEG_TRepart(2), l.SetEG_VRepart(0.000001); }, Coher()},
        {"no account", [](EG& l) { l.SetCX_Num(""); }, Coher(kLength)},
        {"general account not of digits", [](EG& l) { l.SetCX_Num("SEC1"); }, Coher()},
        {"unknown general account", [](EG& l) { l.SetCX_Num("60200000"); },
         Msg(27701, "Le compte général 60200000 n'existe pas ou n'est pas un compte de détail !")},
        {"total general account", [](EG& l) { l.SetCX_Num("6"); },
         Msg(27701, "Le compte général 6 n'existe pas ou n'est pas un compte de détail !")},
        {"section of another plan", [](EG& l) { l.SetN_Analytique(2), l.SetCX_Num("SEC1"); },
         Msg(27702, "La section analytique SEC1 n'existe pas ou n'est pas une section de détail !")},
        {"total section", [](EG& l) { l.SetN_Analytique(1), l.SetCX_Num("TOTAL"); },
         Msg(27702, "La section analytique TOTAL n'existe pas ou n'est pas une section de détail !")},
        {"type 1 without value", [](EG& l) { l.SetEG_TRepart(1), l.SetEG_VRepart(0); }, {}},
        {"section", [](EG& l) { l.SetN_Analytique(1), l.SetCX_Num("SEC1"); }, {}},
    };
    for (const auto& c : cases) {
        EG l(&db);
        FillLine(l, 1);
        c.change(l);
        const std::string before = DistributionLines();
        EXPECT_EQ(RefusalOf([&] { l.Write(); }), c.refusal) << c.what;
        if (c.refusal.code) {
            EXPECT_EQ(DistributionLines(), before) << c.what;
        }
    }
}

TEST_F(Modeles, ALineStaysWithItsModelAndAModelWithLinesIsKept)
{
    SeedAccount("60100000");
    SeedAccount("60200000");
    SeedDistribution(1, "Frais");
    SeedDistribution(2, "Loyers");
    SeedDistributionLine(1, "60100000");

    EG l(&db);
    IndexOf<CIEG_MGNO>(db).ReadEqual(l, 1, 0, "60100000");
    l.SetMG_No(2);
    std::string before = DistributionLines();
    EXPECT_EQ(RefusalOf([&] { l.Update(); }),
              Msg(27833, "Une ligne ne peut pas changer de modèle de répartition !"));
    // The account is tested again on every rewrite.
    IndexOf<CIEG_MGNO>(db).ReadEqual(l, 1, 0, "60100000");
    l.SetCX_Num("60300000");
    EXPECT_EQ(RefusalOf([&] { l.Update(); }),
              Msg(27701, "Le compte général 60300000 n'existe pas ou n'est pas un compte de détail !"));
    EXPECT_EQ(DistributionLines(), before);

    MG m(&db);
    IndexOf<CIMG_NO>(db).ReadEqual(m, 1);
    m.SetMG_Intitule("changé en mémoire");
    const std::string models = Distributions();
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }),
              Msg(27831, "Le modèle de répartition Frais a des lignes : il ne peut pas être supprimé !"));
    EXPECT_EQ(Distributions(), models);

    IndexOf<CIEG_MGNO>(db).ReadEqual(l, 1, 0, "60100000");
    EXPECT_EQ(RefusalOf([&] { l.Delete(); }), REFUSAL{});
    IndexOf<CIMG_NO>(db).ReadEqual(m, 1);
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }), REFUSAL{});
    EXPECT_EQ(Count(db, CFMODELEG::FILE_NUMBER), 1u);

    // A line whose model is gone can be neither rewritten nor deleted.
    SeedDistributionLine(7, "60200000");
    IndexOf<CIEG_MGNO>(db).ReadEqual(l, 7, 0, "60200000");
    before = DistributionLines();
    EXPECT_EQ(RefusalOf([&] { l.Delete(); }).code, kNotFound);
    EXPECT_EQ(DistributionLines(), before);
}

TEST_F(Modeles, PaymentDaysAreSortedAndDistinctUpToTheFirstZero)
{
    SeedPayment(1, "30 jours");
    const struct {
        short days[6];
        short stored[6];
        short code;
    } cases[] = {
        {{15, 5, 0, 0, 0, 0}, {5, 15, 0, 0, 0, 0}, 0},
        {{5, 15, 5, 0, 0, 0}, {}, kCoher},
        {{5, 0, 5, 0, 0, 0}, {5, 0, 5, 0, 0, 0}, 0},
        {{31, 10, 20, 1, 0, 0}, {1, 10, 20, 31, 0, 0}, 0},
    };
    short n = 0;
    for (const auto& c : cases) {
        ER l(&db);
        l.Initialize();
        l.SetMR_No(1);
        l.SetER_NbJour(++n);
        l.SetER_TRepart(1);
        for (short i = 0; i < 6; ++i) l.SetER_JourTb(i, c.days[i]);
        const std::string before = PaymentLines();
        EXPECT_EQ(RefusalOf([&] { l.Write(); }), Coher(c.code)) << n;
        if (c.code) {
            EXPECT_EQ(PaymentLines(), before) << n;
            continue;
        }
        CFEMODELER stored(&db);
        IndexOf<CIER_NBJOUR>(db).ReadEqual(stored, 1, n, 1);
        for (short i = 0; i < 6; ++i) EXPECT_EQ(stored.GetER_JourTb(i), c.stored[i]) << n << " day " << i;
    }
    ER l(&db);
    l.Initialize();
    l.SetMR_No(1);
    l.SetER_TRepart(0);
    EXPECT_EQ(RefusalOf([&] { l.Write(); }), Coher());
}

TEST_F(Modeles, APaymentLineStaysWithItsModelAndAModelWithLinesIsKept)
{
    SeedPayment(1, "30 jours");
    SeedPayment(2, "60 jours");
    ER l(&db);
    l.Initialize();
    l.SetMR_No(3);
    l.SetER_TRepart(1);
    EXPECT_EQ(RefusalOf([&] { l.Write(); }), Msg(27832, "Le modèle de cette ligne n'existe pas !"));
    l.SetMR_No(1);
    l.SetER_NbJour(30);
    EXPECT_EQ(RefusalOf([&] { l.Write(); }), REFUSAL{});

    ER stored(&db);
    IndexOf<CIER_NBJOUR>(db).ReadEqual(stored, 1, 30, 1);
    stored.SetMR_No(2);
    std::string before = PaymentLines();
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }),
              Msg(27836, "Une ligne ne peut pas changer de modèle de règlement !"));
    EXPECT_EQ(PaymentLines(), before);

    MR m(&db);
    IndexOf<CIMR_NO>(db).ReadEqual(m, 1);
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }),
              Msg(27834, "Le modèle de règlement 30 jours a des lignes : il ne peut pas être supprimé !"));
    IndexOf<CIMR_NO>(db).ReadEqual(m, 2);
    m.SetMR_Intitule("");
    EXPECT_EQ(RefusalOf([&] { m.Update(); }), Coher(kLength));
    IndexOf<CIMR_NO>(db).ReadEqual(m, 2);
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }), REFUSAL{});

    SeedPaymentLine(5, 10);
    IndexOf<CIER_NBJOUR>(db).ReadEqual(stored, 5, 10, 1);
    before = PaymentLines();
    EXPECT_EQ(RefusalOf([&] { stored.Delete(); }).code, kNotFound);
    EXPECT_EQ(PaymentLines(), before);
    IndexOf<CIER_NBJOUR>(db).ReadEqual(stored, 1, 30, 1);
    EXPECT_EQ(RefusalOf([&] { stored.Delete(); }), REFUSAL{});
}

} // namespace
