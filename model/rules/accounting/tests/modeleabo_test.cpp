// Recurring models: their setters, the journal and the entry model they
// name, the journal kept for life, and occurrences held to their model.
#include "cpta/f_emodelea_indexes.h"
#include "cpta/f_journaux.h"
#include "cpta/f_modelea_indexes.h"
#include "cpta/f_piece.h"
#include "cptarules/f_modeleaappl.h"
#include "modelbase_test_util.h"

using namespace CPTA;
using namespace modelstest;

namespace {

using MA = CFMODELEAAPPL;
using EA = CFEMODELEAAPPL;

class Abonnements : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "abonnements.qcx"; }

    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        SeedJournal("ACH", 1);
        SeedJournal("ACHATS", 1);
        SeedJournal("BQ", 2);
        SeedEntryModel(1, 1);
        SeedEntryModel(2, 2);
    }
    void SeedJournal(const char* code, short type)
    {
        Seed<CFJOURNAUX>(db, [&](CFJOURNAUX& j) {
            j.SetJO_Num(code);
            j.SetJO_Intitule(code);
            j.SetJO_Type(type);
        });
    }
    void SeedEntryModel(long no, short journalType)
    {
        Seed<CFPIECE>(db, [&](CFPIECE& p) {
            p.SetPI_No(no);
            p.SetPI_Intitule(("Modèle " + std::to_string(no)).c_str());
            p.SetJO_Type(journalType);
        });
    }
    void SeedModel(long no, const char* journal = "ACH", long entryModel = 1)
    {
        Seed<CFMODELEA>(db, [&](CFMODELEA& m) {
            m.SetMA_No(no);
            m.SetMA_Intitule(("Loyer " + std::to_string(no)).c_str());
            m.SetJO_Num(journal);
            m.SetMA_Debut(Date(2026, 1, 1));
            m.SetMA_Fin(Date(2026, 12, 31));
            m.SetMA_VPeriod(1);
            m.SetPI_No(entryModel);
        });
    }
    void SeedOccurrence(long model, PACKEDDATE date)
    {
        Seed<CFEMODELEA>(db, [&](CFEMODELEA& o) {
            o.SetMA_No(model);
            o.SetEA_Date(date);
        });
    }
    // A model that passes every check.
    void Fill(MA& m, long no)
    {
        m.Initialize();
        m.SetMA_No(no);
        m.SetMA_Intitule(("Loyer " + std::to_string(no)).c_str());
        m.SetJO_Num("ACH");
        m.SetMA_Debut(Date(2026, 1, 1));
        m.SetMA_Fin(Date(2026, 12, 31));
        m.SetPI_No(1);
    }
    std::string Models() { return Snapshot(db, CFMODELEA::FILE_NUMBER); }
    std::string Occurrences() { return Snapshot(db, CFEMODELEA::FILE_NUMBER); }
};

TEST_F(Abonnements, SettersRefuseWhatTheFieldsCannotHold)
{
    CheckSetters<MA>(
        db, {
                {"journal of 7", [](MA& m) { m.SetJO_Num("ACHATS1"); }, MA::Id::JO_Num, kLength},
                {"journal of 6", [](MA& m) { m.SetJO_Num("ACHATS"); }, 0, 0},
                {"start 0", [](MA& m) { m.SetMA_Debut(0); }, MA::Id::MA_Debut, kCoher},
                {"start on 30 February", [](MA& m) { m.SetMA_Debut(Date(2026, 2, 30)); }, MA::Id::MA_Debut,
                 kCoher},
                {"end 0", [](MA& m) { m.SetMA_Fin(0); }, MA::Id::MA_Fin, kCoher},
                {"end", [](MA& m) { m.SetMA_Fin(Date(2026, 2, 28)); }, 0, 0},
                {"period type 4", [](MA& m) { m.SetMA_TPeriod(4); }, MA::Id::MA_TPeriod, kCoher},
                {"period 0", [](MA& m) { m.SetMA_VPeriod(0); }, MA::Id::MA_VPeriod, kCoher},
                {"period 1000", [](MA& m) { m.SetMA_VPeriod(1000); }, MA::Id::MA_VPeriod, kCoher},
                {"period 999", [](MA& m) { m.SetMA_VPeriod(999); }, 0, 0},
                {"entry model 0", [](MA& m) { m.SetPI_No(0); }, MA::Id::PI_No, kCoher},
                {"entry model -1", [](MA& m) { m.SetPI_No(-1); }, MA::Id::PI_No, kCoher},
                {"piece with a dash", [](MA& m) { m.SetMA_Piece("AC-1"); }, MA::Id::MA_Piece, kCoher},
                {"piece", [](MA& m) { m.SetMA_Piece("AC1"); }, 0, 0},
            });
    CheckSetters<EA>(
        db, {
                {"date 0", [](EA& o) { o.SetEA_Date(0); }, EA::Id::EA_Date, kCoher},
                {"date on 31 April", [](EA& o) { o.SetEA_Date(Date(2026, 4, 31)); }, EA::Id::EA_Date, kCoher},
                {"generated 2", [](EA& o) { o.SetEA_Generation(2); }, EA::Id::EA_Generation, kCoher},
                {"generated 1", [](EA& o) { o.SetEA_Generation(1); }, 0, 0},
            });
    MA fresh(&db);
    fresh.Initialize();
    EXPECT_EQ(fresh.GetMA_VPeriod(), 1);
}

TEST_F(Abonnements, AModelNamesAJournalAndAnEntryModelOfItsType)
{
    const struct {
        const char* what;
        std::function<void(MA&)> change;
        REFUSAL refusal;
    } cases[] = {
        {"end the day before the start", [](MA& m) { m.SetMA_Fin(Date(2025, 12, 31)); }, Coher()},
        {"no title", [](MA& m) { m.SetMA_Intitule(""); }, Coher(kLength)},
        {"no journal", [](MA& m) { m.SetJO_Num(""); }, Coher(kLength)},
        {"unknown journal", [](MA& m) { m.SetJO_Num("VTE"); }, Msg(27703, "Le journal VTE n'existe pas !")},
        {"journal code a prefix of another", [](MA& m) { m.SetJO_Num("AC"); },
         Msg(27703, "Le journal AC n'existe pas !")},
        {"unknown entry model", [](MA& m) { m.SetPI_No(9); },
         Msg(27837, "Le modèle de saisie n'existe pas !")},
        {"entry model of another journal type", [](MA& m) { m.SetPI_No(2); },
         Msg(27838, "Le modèle de saisie n'est pas du type du journal !")},
        {"start and end the same day", [](MA& m) { m.SetMA_Fin(Date(2026, 1, 1)); }, {}},
        {"journal of the same type", [](MA& m) { m.SetJO_Num("ACHATS"); }, {}},
    };
    long no = 0;
    for (const auto& c : cases) {
        MA m(&db);
        Fill(m, ++no);
        c.change(m);
        const std::string before = Models();
        EXPECT_EQ(RefusalOf([&] { m.Write(); }), c.refusal) << c.what;
        if (c.refusal.code) {
            EXPECT_EQ(Models(), before) << c.what;
        }
    }
}

TEST_F(Abonnements, ARewriteKeepsTheJournalAndItsTypeAndAModelWithOccurrencesIsKept)
{
    SeedModel(1);
    const std::string before = Models();
    MA m(&db);
    // The journal is tested first: a missing entry model is not reached.
    IndexOf<CIMA_NO>(db).ReadEqual(m, 1);
    m.SetJO_Num("ACHATS");
    m.SetPI_No(9);
    EXPECT_EQ(RefusalOf([&] { m.Update(); }).code, 27839);
    IndexOf<CIMA_NO>(db).ReadEqual(m, 1);
    m.SetPI_No(2);
    EXPECT_EQ(RefusalOf([&] { m.Update(); }),
              Msg(27838, "Le modèle de saisie n'est pas du type du journal !"));
    IndexOf<CIMA_NO>(db).ReadEqual(m, 1);
    m.SetPI_No(9);
    EXPECT_EQ(RefusalOf([&] { m.Update(); }), Msg(27837, "Le modèle de saisie n'existe pas !"));
    EXPECT_EQ(Models(), before);

    SeedOccurrence(1, Date(2026, 3, 1));
    IndexOf<CIMA_NO>(db).ReadEqual(m, 1);
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }),
              Msg(27840, "Le modèle d'abonnement Loyer 1 a des échéances : il ne peut pas être supprimé !"));
    EXPECT_EQ(Models(), before);

    EA o(&db);
    IndexOf<CIEA_DATE>(db).ReadEqual(o, 1, Date(2026, 3, 1));
    EXPECT_EQ(RefusalOf([&] { o.Delete(); }), REFUSAL{});
    IndexOf<CIMA_NO>(db).ReadEqual(m, 1);
    m.SetMA_Intitule("Loyer du dépôt");
    EXPECT_EQ(RefusalOf([&] { m.Update(); }), REFUSAL{});
    EXPECT_EQ(RefusalOf([&] { m.Delete(); }), REFUSAL{});
    EXPECT_EQ(Count(db, CFMODELEA::FILE_NUMBER), 0u);
}

TEST_F(Abonnements, AnOccurrenceStaysWithItsModel)
{
    SeedModel(1);
    SeedModel(2);
    EA o(&db);
    o.SetMA_No(3);
    o.SetEA_Date(Date(2026, 5, 1));
    EXPECT_EQ(RefusalOf([&] { o.Write(); }),
              Msg(27841, "Le modèle d'abonnement de cette échéance n'existe pas !"));
    EXPECT_EQ(Occurrences(), "");
    o.SetMA_No(1);
    EXPECT_EQ(RefusalOf([&] { o.Write(); }), REFUSAL{});

    EA stored(&db);
    IndexOf<CIEA_DATE>(db).ReadEqual(stored, 1, Date(2026, 5, 1));
    stored.SetMA_No(2);
    std::string before = Occurrences();
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }),
              Msg(27842, "Une échéance ne peut pas changer de modèle d'abonnement !"));
    EXPECT_EQ(Occurrences(), before);
    IndexOf<CIEA_DATE>(db).ReadEqual(stored, 1, Date(2026, 5, 1));
    stored.SetEA_Montant(120.5);
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }), REFUSAL{});

    // What the caller left in memory does not choose what is deleted.
    IndexOf<CIEA_DATE>(db).ReadEqual(stored, 1, Date(2026, 5, 1));
    stored.SetEA_Date(Date(2026, 6, 1));
    EXPECT_EQ(RefusalOf([&] { stored.Delete(); }), REFUSAL{});
    EXPECT_EQ(Occurrences(), "");
}

} // namespace
