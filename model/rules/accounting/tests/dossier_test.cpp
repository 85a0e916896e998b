// The company parameters: the checks of the whole record (fiscal years
// above all), the setters' refusals, and the comparison with the stored
// record before a rewrite.
#include <functional>
#include <string>
#include <vector>

#include "cpta/f_comptegbudget.h"
#include "cpta/f_compter.h"
#include "cpta/f_cyclecons.h"
#include "cpta/f_cycleobs.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_ecriturer.h"
#include "cpta/f_jmouv_indexes.h"
#include "cpta/f_journaux_indexes.h"
#include "cpta/f_piece.h"
#include "cptarules/p_analytiqueappl.h"
#include "cptarules/p_deviseappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

unsigned short Field(unsigned short low)
{
    return static_cast<unsigned short>(0x1200 | low);
}

struct YEARS {
    const char* what;
    std::vector<std::pair<PACKEDDATE, PACKEDDATE>> years;
    std::function<void(CPDOSSIER&)> more;
    bool valid;
};

class Dossier : public CNEWBASE {
protected:
    std::string Name() const override { return "dossier.qcx"; }
    CPDOSSIERAPPL& dossier() { return Vrac<CPDOSSIERAPPL>(); }

    // The stored record read back, whatever the object in memory holds.
    void Reload() { dossier().Read(); }
    RAISED Write() { return CPTA_RAISED(dossier().Write()); }
    void Years(std::vector<std::pair<PACKEDDATE, PACKEDDATE>> years)
    {
        for (short i = 0; i < 5; ++i) {
            dossier().CPDOSSIER::SetD_DebutExo(i, i < short(years.size()) ? years[i].first : 0);
            dossier().CPDOSSIER::SetD_FinExo(i, i < short(years.size()) ? years[i].second : 0);
        }
    }
    // An entry of the journal on that day, with its journal-month record.
    void Entry(const char* journal, PACKEDDATE month, short day)
    {
        const CIJM_DATE& months = dynamic_cast<const CIJM_DATE&>(db.GetIndex(CIJM_DATE::INDEX_NUMBER));
        if (!months.Exist(month, journal)) AddPeriod(journal, month);
        CFECRITUREC e(&db);
        e.SetJO_Num(journal);
        e.SetJM_Date(month);
        e.SetEC_Jour(day);
        e.SetCG_Num("60100000");
        e.Write();
    }
};

TEST_F(Dossier, FiscalYearsAndOptionsAreCheckedAsAWhole)
{
    const auto y2005 = std::make_pair(Date(2005, 1, 1), Date(2005, 12, 31));
    const auto y2006 = std::make_pair(Date(2006, 1, 1), Date(2006, 12, 31));
    const YEARS cases[] = {
        {"two years that follow", {y2005, y2006}, nullptr, true},
        {"a gap of one month", {y2005, {Date(2006, 2, 1), Date(2006, 12, 31)}}, nullptr, false},
        {"36 months", {{Date(2005, 1, 1), Date(2008, 1, 31)}}, nullptr, true},
        {"37 months", {{Date(2005, 1, 1), Date(2008, 2, 29)}}, nullptr, false},
        {"a year starting after its end", {{Date(2006, 1, 1), Date(2005, 12, 31)}}, nullptr, false},
        {"no first year", {}, nullptr, false},
        {"a year without its end", {y2005, {Date(2006, 1, 1), 0}}, nullptr, false},
        {"years 0 and 2 without 1", {y2005, {0, 0}, {Date(2007, 1, 1), Date(2007, 12, 31)}}, nullptr, false},
        {"archives 1 1 0 0 0",
         {y2005},
         [](CPDOSSIER& d) { d.SetD_Archivage(0, 1), d.SetD_Archivage(1, 1); },
         true},
        {"archives 1 0 1 0 0",
         {y2005},
         [](CPDOSSIER& d) { d.SetD_Archivage(0, 1), d.SetD_Archivage(2, 1); },
         false},
        {"VAT assignment without VAT on receipts",
         {y2005},
         [](CPDOSSIER& d) { d.SetD_TVAEncAffect(1); },
         false},
        {"numbering without protection", {y2005}, [](CPDOSSIER& d) { d.SetD_NumCont(1); }, false},
        {"an IFRS journal without IFRS", {y2005}, [](CPDOSSIER& d) { d.SetJO_NumANIFRS("ANI"); }, false},
        {"IFRS without its plan", {y2005}, [](CPDOSSIER& d) { d.SetD_GestionIFRS(1); }, false},
        {"IFRS with its plan",
         {y2005},
         [](CPDOSSIER& d) { d.SetD_GestionIFRS(1), d.SetN_AnalytiqueIFRS(2); },
         true},
    };
    for (const YEARS& c : cases) {
        dossier().InitDefaults(0, 0, 0, 0);
        Years(c.years);
        if (c.more) c.more(dossier());
        EXPECT_EQ(CPTA_RAISED(dossier().ValidFields()), c.valid ? RAISED() : RAISED(kCoher)) << c.what;
    }
    Years({y2005, y2006, {Date(2007, 1, 1), Date(2007, 12, 31)}});
    EXPECT_EQ(dossier().GetNbExercices(), 3);
    EXPECT_EQ(dossier().GetLastExercice(), 2);
    Years({});
    EXPECT_EQ(dossier().GetLastExercice(), -1);
}

TEST_F(Dossier, ANewRecordHasThisCalendarYearAndPassesItsChecks)
{
    dossier().Initialize();
    PACKEDDATE today = 0;
    DateToday(&today, nullptr);
    EXPECT_EQ(dossier().GetD_DebutExo(0), DateMake(1, 1, DateYear(today)));
    EXPECT_EQ(dossier().GetD_FinExo(0), DateMake(31, 12, DateYear(today)));
    EXPECT_EQ(dossier().GetD_ConfSupp(), 2);
    EXPECT_EQ(dossier().GetD_AnalyseGL(2), 1);
    EXPECT_EQ(dossier().GetN_Analytique(), 1);
    EXPECT_EQ(CPTA_RAISED(dossier().ValidFields()), RAISED());
}

TEST_F(Dossier, SettersRefuseWithTheirCodeAndFieldAndKeepTheValue)
{
    struct SETTER {
        const char* what;
        std::function<void(CPDOSSIERAPPL&)> set;
        RAISED expected;
        bool changes = true; // false: the value given is the one held
    };
    const SETTER cases[] = {
        {"empty company name", [](CPDOSSIERAPPL& d) { d.SetD_RaisonSoc(""); }, {kCoher, Field(0x01)}},
        {"company name", [](CPDOSSIERAPPL& d) { d.SetD_RaisonSoc("Société"); }, {}},
        {"15-character SIRET",
         [](CPDOSSIERAPPL& d) { d.SetD_Siret("123456789012345"); },
         {kLength, Field(0x03)}},
        {"14-character SIRET", [](CPDOSSIERAPPL& d) { d.SetD_Siret("12345678901234"); }, {}},
        {"9-character file number",
         [](CPDOSSIERAPPL& d) { d.SetD_NumDoss("A23456789"); },
         {kLength, Field(0x3D)}},
        {"lower-case file number", [](CPDOSSIERAPPL& d) { d.SetD_NumDoss("a1"); }, {kCoher, Field(0x3D)}},
        {"7-character journal", [](CPDOSSIERAPPL& d) { d.SetJO_NumAN("ANOUVEA"); }, {kLength, Field(0x2C)}},
        {"6-character journal", [](CPDOSSIERAPPL& d) { d.SetJO_NumAN("ANOUVE"); }, {}},
        {"empty account", [](CPDOSSIERAPPL& d) { d.SetCG_NumANOuv(""); }, {}, false},
        {"two digits and a letter", [](CPDOSSIERAPPL& d) { d.SetCG_NumANOuv("89A"); }, {kCoher, Field(0x2D)}},
        {"three digits, three capitals", [](CPDOSSIERAPPL& d) { d.SetCG_NumANOuv("890ABC"); }, {}},
        {"a lower-case letter", [](CPDOSSIERAPPL& d) { d.SetCG_NumRappro("890a"); }, {kCoher, Field(0x59)}},
        {"first start 0", [](CPDOSSIERAPPL& d) { d.SetD_DebutExo(0, 0); }, {kCoher, Field(0x05)}},
        {"fourth start 0", [](CPDOSSIERAPPL& d) { d.SetD_DebutExo(3, 0); }, {}, false},
        {"an invalid date",
         [](CPDOSSIERAPPL& d) { d.SetD_FinExo(1, Date(2006, 2, 30)); },
         {kCoher, Field(0x06)}},
        {"closing date invalid",
         [](CPDOSSIERAPPL& d) { d.SetD_DateClot(Date(2006, 13, 1)); },
         {kCoher, Field(0x49)}},
        {"account length 2", [](CPDOSSIERAPPL& d) { d.SetD_LgCg(2); }, {kCoher, Field(0x07)}},
        {"account length 14", [](CPDOSSIERAPPL& d) { d.SetD_LgCg(14); }, {kCoher, Field(0x07)}},
        {"account length 13", [](CPDOSSIERAPPL& d) { d.SetD_LgCg(13); }, {}},
        {"section length 3", [](CPDOSSIERAPPL& d) { d.SetD_LgAn(3); }, {}},
        {"option 2 of 0..1", [](CPDOSSIERAPPL& d) { d.SetD_Edi(2); }, {kCoher, Field(0x1F)}},
        {"option -1", [](CPDOSSIERAPPL& d) { d.SetD_ComSens(-1); }, {kCoher, Field(0x5B)}},
        {"IFRS management 2", [](CPDOSSIERAPPL& d) { d.SetD_GestionIFRS(2); }, {kLength, Field(0x68)}},
        {"IFRS entry 2", [](CPDOSSIERAPPL& d) { d.SetD_SaisieIFRS(2); }, {kLength, Field(0x69)}},
        {"option 3 of 0..2", [](CPDOSSIERAPPL& d) { d.SetD_Budget(3); }, {kCoher, Field(0x1A)}},
        {"equivalence 4", [](CPDOSSIERAPPL& d) { d.SetD_DeviseEq(4); }, {kCoher, Field(0x32)}},
        {"analysis 100", [](CPDOSSIERAPPL& d) { d.SetD_AnalyseGL(1, 100); }, {kCoher, Field(0x17)}},
        {"archive 2", [](CPDOSSIERAPPL& d) { d.SetD_Archivage(4, 2); }, {kCoher, Field(0x20)}},
        {"delay 1000", [](CPDOSSIERAPPL& d) { d.SetD_Delai(1000); }, {kCoher, Field(0x18)}},
        {"currency 0", [](CPDOSSIERAPPL& d) { d.SetN_DeviseCompte(0); }, {kCoher, Field(0x29)}},
        {"currency 33", [](CPDOSSIERAPPL& d) { d.SetN_DeviseCompte(33); }, {kCoher, Field(0x29)}},
        {"no equivalence currency", [](CPDOSSIERAPPL& d) { d.SetN_DeviseEquival(0); }, {}, false},
        {"plan 12", [](CPDOSSIERAPPL& d) { d.SetN_Analytique(12); }, {kCoher, Field(0x3B)}},
        {"IFRS plan 0", [](CPDOSSIERAPPL& d) { d.SetN_AnalytiqueIFRS(0); }, {}, false},
        {"9-character expert",
         [](CPDOSSIERAPPL& d) { d.SetD_ComCodeExpert("123456789"); },
         {kLength, Field(0x5F)}},
    };
    for (const SETTER& c : cases) {
        dossier().InitDefaults(Date(2026, 1, 1), Date(2026, 12, 31), 8, 0);
        dossier().CPDOSSIER::SetD_RaisonSoc("Avant");
        std::vector<unsigned char> before(dossier().GetImageSize());
        dossier().CopyImageTo(before.data());
        EXPECT_EQ(CPTA_RAISED(c.set(dossier())), c.expected) << c.what;
        std::vector<unsigned char> after(dossier().GetImageSize());
        dossier().CopyImageTo(after.data());
        if (c.expected.code != 0) {
            EXPECT_EQ(before, after) << c.what << ": the refused value was stored";
        } else if (c.changes) {
            EXPECT_NE(before, after) << c.what << ": the value was not stored";
        }
    }
}

TEST_F(Dossier, ARecordCannotBeDeleted)
{
    EXPECT_EQ(CPTA_RAISED(dossier().Delete()), RAISED(kCoher));
    EXPECT_TRUE(dossier().Exist());
}

TEST_F(Dossier, AccountLengthsChangeOnlyWhileNoAccountUsesThem)
{
    dossier().SetD_LgCg(10);
    EXPECT_EQ(Write(), RAISED());
    CFCOMPTER reporting(&db);
    reporting.SetCR_Num("1000000000");
    reporting.Write();
    dossier().SetD_LgCg(8);
    try {
        dossier().Write();
        ADD_FAILURE() << "the length changed while a reporting account exists";
    } catch (const GXCore::FAILINFO& f) {
        EXPECT_EQ(f.GetErreur(), 27709);
        // The text of the accounting rules' table.
        EXPECT_STREQ(f.GetText(), "La longueur des comptes ne peut plus \xEAtre modifi\xE9"
                                  "e : des comptes existent !");
    }
    Reload();
    EXPECT_EQ(dossier().GetD_LgCg(), 10);

    // A level length in a plan, even without any section, fixes the length
    // of section numbers.
    CPANALYTIQUEAPPL& plans = Vrac<CPANALYTIQUEAPPL>();
    plans.SetA_Intitule(0, "Activités");
    plans.SetA_Nom(0, 0, "Secteur");
    plans.SetA_Lg(0, 0, 3);
    plans.Write();
    dossier().SetD_LgAn(5);
    EXPECT_EQ(Write(), RAISED(27710));
    Reload();
    EXPECT_EQ(dossier().GetD_LgAn(), 0);
}

TEST_F(Dossier, ABudgetOptionChangeWithBudgetsIsAFieldFailure)
{
    CFCOMPTEGBUDGET budget(&db);
    budget.SetCG_Num("60100000");
    budget.Write();
    dossier().SetD_Budget(1);
    EXPECT_EQ(Write(), RAISED(kCoher, Field(0x1A)));
}

TEST_F(Dossier, OpeningJournalsAreTestedWhenTheyChange)
{
    AddJournal("AN", 3);
    AddJournal("VTE", 2);
    dossier().SetJO_NumAN("AN");
    EXPECT_EQ(Write(), RAISED());
    dossier().SetJO_NumAN("VTE");
    EXPECT_EQ(Write(), RAISED(28934));
    dossier().SetJO_NumAN("XX");
    EXPECT_EQ(Write(), RAISED(27703));
    // An unchanged journal is not tested again, even gone.
    Reload();
    CFJOURNAUX gone(&db);
    dynamic_cast<const CIJO_NUM&>(db.GetIndex(CIJO_NUM::INDEX_NUMBER)).ReadEqual(gone, "AN");
    gone.Delete();
    dossier().SetD_Delai(30);
    EXPECT_EQ(Write(), RAISED());
}

TEST_F(Dossier, ADiscountJournalAndItsModelMustAgreeOnEveryRewrite)
{
    AddJournal("ESC", 1);
    CFPIECE model(&db);
    model.SetJO_Type(1);
    model.SetPI_Intitule("Escompte client");
    model.Write();
    dossier().SetJO_NumRapproEscCl("ESC");
    dossier().SetPI_NoRapproEscCl(model.GetPI_No());
    ASSERT_EQ(Write(), RAISED());
    dossier().SetPI_NoRapproEscFr(model.GetPI_No() + 1);
    EXPECT_EQ(Write(), RAISED(27704));
    Reload();
    // Neither field changes: the pair is tested all the same.
    model.SetJO_Type(2);
    model.Update();
    dossier().SetD_Delai(30);
    EXPECT_EQ(Write(), RAISED(27711));
}

TEST_F(Dossier, IfrsCannotBeSwitchedOffWhileAnIfrsAnalyticEntryRemains)
{
    dossier().SetD_GestionIFRS(1);
    dossier().SetN_AnalytiqueIFRS(2);
    ASSERT_EQ(Write(), RAISED());
    CFECRITURER entry(&db);
    entry.SetER_Date(Date(2026, 3, 1));
    entry.SetN_Analytique(2);
    entry.SetER_Norme(2);
    entry.Write();
    dossier().SetD_GestionIFRS(0);
    dossier().SetN_AnalytiqueIFRS(0);
    EXPECT_EQ(Write(), RAISED(28945));
    entry.SetER_Norme(0);
    entry.Update();
    EXPECT_EQ(Write(), RAISED());
}

TEST_F(Dossier, IfrsEntryStaysOnWhileOrdinaryJournalsHoldIfrsData)
{
    AddJournal("ANI", 3);
    AddJournal("ACH", 1); // walked before ANI
    dossier().SetD_GestionIFRS(1);
    dossier().SetD_SaisieIFRS(1);
    dossier().SetN_AnalytiqueIFRS(2);
    dossier().SetJO_NumANIFRS("ANI");
    ASSERT_EQ(Write(), RAISED());
    CFECRITUREC entry(&db);
    entry.SetJO_Num("ACH");
    entry.SetJM_Date(Date(2026, 5, 1));
    entry.SetCG_Num("60100000");
    entry.SetEC_Norme(2);
    entry.Write();
    dossier().SetD_SaisieIFRS(0);
    EXPECT_EQ(Write(), RAISED(28946));
    Reload();
    entry.SetEC_Norme(0);
    entry.Update();
    // The IFRS opening journal must then be an IFRS one.
    dossier().SetD_SaisieIFRS(0);
    EXPECT_EQ(Write(), RAISED(28948));
}

TEST_F(Dossier, OnlyTheStartOfTheFirstYearAndTheEndOfTheLastMayMove)
{
    // A single year may move both ways; then one year added after it.
    Years({{Date(2005, 1, 1), Date(2005, 12, 31)}});
    ASSERT_EQ(Write(), RAISED());
    Years({{Date(2005, 1, 1), Date(2005, 12, 31)}, {Date(2006, 1, 1), Date(2006, 12, 31)}});
    ASSERT_EQ(Write(), RAISED());
    // The oldest year removed.
    Years({{Date(2006, 1, 1), Date(2006, 12, 31)}});
    EXPECT_EQ(Write(), RAISED());
    Years({{Date(2005, 1, 1), Date(2005, 12, 31)}, {Date(2006, 1, 1), Date(2006, 12, 31)}});
    ASSERT_EQ(Write(), RAISED());
    // The end of a year that is not the last moved.
    Years({{Date(2005, 1, 1), Date(2005, 6, 30)}});
    EXPECT_EQ(Write(), RAISED(kCoher));
    // Two years added at once.
    Years({{Date(2005, 1, 1), Date(2005, 12, 31)},
           {Date(2006, 1, 1), Date(2006, 12, 31)},
           {Date(2007, 1, 1), Date(2007, 12, 31)},
           {Date(2008, 1, 1), Date(2008, 12, 31)}});
    EXPECT_EQ(Write(), RAISED(kCoher));
}

TEST_F(Dossier, ARemovedYearTakesNoRevisionDataWithIt)
{
    // Three years, built one at a time.
    const std::pair<PACKEDDATE, PACKEDDATE> y[] = {{Date(2024, 1, 1), Date(2024, 12, 31)},
                                                   {Date(2025, 1, 1), Date(2025, 12, 31)},
                                                   {Date(2026, 1, 1), Date(2026, 12, 31)}};
    Years({y[0]});
    ASSERT_EQ(Write(), RAISED());
    Years({y[0], y[1]});
    ASSERT_EQ(Write(), RAISED());
    Years({y[0], y[1], y[2]});
    ASSERT_EQ(Write(), RAISED());
    // The latest removed: cycle reviews of year number 0 and observations
    // of year number 1 go with it.
    CFCYCLECONS review(&db);
    review.SetCY_Num("C1");
    review.SetCC_Exercice(0);
    review.Write();
    Years({y[0], y[1]});
    EXPECT_EQ(Write(), RAISED(kCoher));
    review.SetCC_Exercice(1);
    review.Update();
    CFCYCLEOBS observation(&db);
    observation.SetCY_Num("C1");
    observation.SetCO_Exercice(1);
    observation.Write();
    EXPECT_EQ(Write(), RAISED(kCoher));
    observation.SetCO_Exercice(2);
    observation.Update();
    EXPECT_EQ(Write(), RAISED());
}

TEST_F(Dossier, TheLastEndMovesEarlierOnlyBeforeTheEntriesOfAnyJournal)
{
    AddJournal("ACH", 1);
    AddJournal("VTE", 2);
    Entry("ACH", Date(2026, 11, 1), 30);
    Entry("VTE", Date(2026, 11, 1), 12);
    Years({{Date(2026, 1, 1), Date(2026, 11, 30)}});
    EXPECT_EQ(Write(), RAISED());
    Years({{Date(2026, 1, 1), Date(2026, 12, 31)}});
    ASSERT_EQ(Write(), RAISED());
    Entry("VTE", Date(2026, 12, 1), 2);
    Years({{Date(2026, 1, 1), Date(2026, 11, 30)}});
    EXPECT_EQ(Write(), RAISED(kCoher));
    Years({{Date(2026, 1, 1), Date(2026, 12, 1)}});
    EXPECT_EQ(Write(), RAISED(kCoher));
    Years({{Date(2026, 1, 1), Date(2026, 12, 2)}});
    EXPECT_EQ(Write(), RAISED());
}

TEST_F(Dossier, TheStartMovesLaterOnlyBeforeTheFirstEntries)
{
    AddJournal("ACH", 1);
    Entry("ACH", Date(2026, 3, 1), 1);
    Years({{Date(2026, 3, 1), Date(2026, 12, 31)}});
    EXPECT_EQ(Write(), RAISED());
    Years({{Date(2026, 1, 1), Date(2026, 12, 31)}});
    ASSERT_EQ(Write(), RAISED());
    Entry("ACH", Date(2026, 2, 1), 27);
    Years({{Date(2026, 3, 1), Date(2026, 12, 31)}});
    EXPECT_EQ(Write(), RAISED(kCoher));
}

TEST_F(Dossier, TheNewAccountCurrencyAndPlanAreTestedOnTheirNewValues)
{
    // Euro, the dollar quoted in euros, the pound quoted in dollars.
    CPDEVISEAPPL& currencies = Vrac<CPDEVISEAPPL>();
    currencies.SetD_Intitule(1, "Dollar US");
    currencies.SetD_Intitule(2, "Livre sterling");
    currencies.SetN_DeviseCot(2, 2);
    ASSERT_EQ(CPTA_RAISED(currencies.Write()), RAISED());
    // The stored currency (euro) would pass each change: the new one is
    // tested. A currency without a name, then the pound, whose quotation in
    // dollars does not reach euros kept in pounds.
    dossier().SetN_DeviseCompte(4);
    EXPECT_EQ(Write(), RAISED(kCoher));
    dossier().SetN_DeviseCompte(3);
    EXPECT_EQ(Write(), RAISED(kCoher));
    dossier().SetN_DeviseCompte(2);
    EXPECT_EQ(Write(), RAISED());

    CPANALYTIQUEAPPL& plans = Vrac<CPANALYTIQUEAPPL>();
    plans.SetA_Intitule(0, "Activités");
    ASSERT_EQ(CPTA_RAISED(plans.Write()), RAISED());
    dossier().SetN_Analytique(2);
    EXPECT_EQ(Write(), RAISED(kCoher));
    plans.SetA_Intitule(1, "Régions");
    ASSERT_EQ(CPTA_RAISED(plans.Write()), RAISED());
    EXPECT_EQ(Write(), RAISED());
}

} // namespace
