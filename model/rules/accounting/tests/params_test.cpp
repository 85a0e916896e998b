// The rules of the parameter records other than the company parameters:
// their setters' refusals, their checks of the whole record and their
// tests against the accounting files.
#include <functional>
#include <string>

#include "cpta/f_comptea.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_journaux.h"
#include "cpta/f_piece.h"
#include "cptarules/p_analyseappl.h"
#include "cptarules/p_analytiqueappl.h"
#include "cptarules/p_banquestructappl.h"
#include "cptarules/p_colonncptaappl.h"
#include "cptarules/p_conveurocptaappl.h"
#include "cptarules/p_crisqueappl.h"
#include "cptarules/p_deviseappl.h"
#include "cptarules/p_dossierappl.h"
#include "cptarules/p_filtrerevappl.h"
#include "cptarules/p_fiscalappl.h"
#include "cptarules/p_lettrageappl.h"
#include "cptarules/p_natureappl.h"
#include "cptarules/p_rappelappl.h"
#include "cptarules/p_registreappl.h"
#include "cptarules/p_reglementappl.h"
#include "cptarules/p_rejetappl.h"
#include "cptarules/p_resultatappl.h"
#include "cptarules/p_servicecptaappl.h"
#include "cptarules/p_statistiqueappl.h"
#include "cptarules/p_tiersappl.h"
#include "cptarules_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

const short kIndex = -2620;

class Params : public CNEWBASE {
protected:
    std::string Name() const override { return "params.qcx"; }

    // Every parameter record back to what the base holds.
    void Reload()
    {
        for (short n = 0; n < 20; ++n) db.GetVrac(n).Read();
    }
    template <class V> RAISED Check(const std::function<void(V&)>& change)
    {
        Reload();
        V& v = Vrac<V>();
        change(v);
        return CPTA_RAISED(v.ValidFields());
    }
    template <class V> RAISED WriteAfter(const std::function<void(V&)>& change)
    {
        Reload();
        V& v = Vrac<V>();
        change(v);
        return CPTA_RAISED(v.Write());
    }
    void Journal(const char* code, short type)
    {
        CFJOURNAUX j(&db);
        j.SetJO_Num(code);
        j.SetJO_Type(type);
        j.Write();
    }
    long Model(short journalType, const char* name)
    {
        CFPIECE p(&db);
        p.SetJO_Type(journalType);
        p.SetPI_Intitule(name);
        p.Write();
        return p.GetPI_No();
    }
};

TEST_F(Params, SettersRefuseOutOfRangeValuesWithTheirCodeAndField)
{
    struct SETTER {
        const char* what;
        std::function<void()> set;
        RAISED expected;
    };
    auto& plans = Vrac<CPANALYTIQUEAPPL>();
    auto& devises = Vrac<CPDEVISEAPPL>();
    auto& conv = Vrac<CPCONVEUROCPTAAPPL>();
    auto& tiers = Vrac<CPTIERSAPPL>();
    auto& reglement = Vrac<CPREGLEMENTAPPL>();
    auto& rappel = Vrac<CPRAPPELAPPL>();
    auto& rejet = Vrac<CPREJETAPPL>();
    auto& risque = Vrac<CPCRISQUEAPPL>();
    auto& lettrage = Vrac<CPLETTRAGEAPPL>();
    auto& nature = Vrac<CPNATUREAPPL>();
    auto& resultat = Vrac<CPRESULTATAPPL>();
    auto& fiscal = Vrac<CPFISCALAPPL>();
    auto& registre = Vrac<CPREGISTREAPPL>();
    auto& colonnes = Vrac<CPCOLONNCPTAAPPL>();
    auto& banques = Vrac<CPBANQUESTRUCTAPPL>();
    auto& filtres = Vrac<CPFILTREREVAPPL>();
    auto& services = Vrac<CPSERVICECPTAAPPL>();
    const SETTER cases[] = {
        {"level length 14", [&] { plans.SetA_Lg(0, 0, 14); }, {kCoher, 4869}},
        {"level length -1", [&] { plans.SetA_Lg(0, 0, -1); }, {kCoher, 4869}},
        {"level length 13", [&] { plans.SetA_Lg(0, 0, 13); }, {}},
        {"level type 3", [&] { plans.SetA_Type(0, 5, 3); }, {kCoher, 4870}},
        {"default section lower case", [&] { plans.SetCA_Num(2, "a1"); }, {kCoher, 4871}},
        {"column option 2", [&] { plans.SetA_Colonne(1, 2); }, {kCoher, 4872}},
        {"imputation 3", [&] { plans.SetA_Imputation(1, 3); }, {kCoher, 4873}},
        {"quotation mode 2", [&] { devises.SetD_Mode(0, 2); }, {kCoher, 16139}},
        {"quotation currency 0", [&] { devises.SetN_DeviseCot(0, 0); }, {kCoher, 16140}},
        {"quotation currency 33", [&] { devises.SetN_DeviseCot(0, 33); }, {kCoher, 16140}},
        {"quotation currency 32", [&] { devises.SetN_DeviseCot(0, 32); }, {}},
        {"former date invalid", [&] { devises.SetD_AncDate(3, Date(2026, 2, 30)); }, {kCoher, 16142}},
        {"former mode 2", [&] { devises.SetD_AncMode(3, 2); }, {kCoher, 16144}},
        {"former currency 33", [&] { devises.SetN_DeviseAncCot(3, 33); }, {kCoher, 16145}},
        {"remittance code 4", [&] { devises.SetD_CodeRemise(3, 4); }, {kCoher, 16146}},
        {"euro flag 2", [&] { devises.SetD_Euro(3, 2); }, {kCoher, 16147}},
        {"conversion flag 2", [&] { conv.SetC_Devises(2); }, {kCoher, 16641}},
        {"conversion flag -1", [&] { conv.SetC_DeviseCompte(-1); }, {kCoher, 16645}},
        {"main entry 11", [&] { tiers.SetT_Principal(0, 11); }, {kCoher, 15618}},
        {"main entry 0", [&] { tiers.SetT_Principal(0, 0); }, {kCoher, 15618}},
        {"account kind 2", [&] { tiers.SetT_TCompte(0, 1, 2); }, {kCoher, 15621}},
        {"collective 41A", [&] { tiers.SetT_Compte(0, 1, "41A"); }, {kCoher, 15622}},
        {"numbering 3", [&] { tiers.SetT_Numerotation(1, 3); }, {kCoher, 15623}},
        {"number length 18", [&] { tiers.SetT_Lg(1, 18); }, {kCoher, 15624}},
        {"root with a blank", [&] { tiers.SetT_Racine(1, "C "); }, {kCoher, 15625}},
        {"debit mode 12", [&] { reglement.SetR_ModePaieDebit(0, 12); }, {kIndex, 14854}},
        {"credit mode 9", [&] { reglement.SetR_ModePaieCredit(0, 9); }, {kIndex, 14855}},
        {"credit mode 8", [&] { reglement.SetR_ModePaieCredit(0, 8); }, {}},
        {"reminder from day 1000", [&] { rappel.SetR_Debut(0, 1000); }, {kCoher, 15107}},
        {"reminder to day -1", [&] { rappel.SetR_Fin(0, -1); }, {kCoher, 15108}},
        {"rejection code of 3", [&] { rejet.SetR_Code(0, "ABC"); }, {kLength, 13571}},
        {"risk action 3", [&] { risque.SetR_Type(0, 3); }, {kCoher, 13827}},
        {"matching journal of 7", [&] { lettrage.SetJO_Num(0, "ABCDEFG"); }, {kLength, 14082}},
        {"conversion 2", [&] { lettrage.SetL_Conv(0, 2); }, {kLength, 14087}},
        {"conversion journal of 7", [&] { lettrage.SetJO_NumConv(0, "ABCDEFG"); }, {kLength, 14088}},
        {"exchange journal of 7", [&] { lettrage.SetJO_NumChange(0, "ABCDEFG"); }, {kLength, 14092}},
        {"nature start 4A", [&] { nature.SetN_Debut(0, 9, "4A"); }, {kCoher, 15363}},
        {"nature end 4a1", [&] { nature.SetN_Fin(0, 9, "4a1"); }, {kCoher, 15364}},
        {"regroup 2", [&] { nature.SetCG_Regroup(0, 9, 2); }, {kCoher, 15366}},
        {"nature currency 33", [&] { nature.SetN_Devise(0, 9, 33); }, {kCoher, 15371}},
        {"third parties 2", [&] { nature.SetCG_Tiers(0, 9, 2); }, {kCoher, 15373}},
        {"carry-over 3", [&] { nature.SetCG_Report(0, 9, 3); }, {kCoher, 15374}},
        {"result from 1A", [&] { resultat.SetCG_NumDe(0, 0, "1A"); }, {kCoher, 19459}},
        {"generate 2", [&] { resultat.SetR_Genere(0, 2); }, {kCoher, 19461}},
        {"result account 12x", [&] { resultat.SetCG_NumResultat(0, "12x"); }, {kCoher, 19462}},
        {"tax regime 4", [&] { fiscal.SetF_Regime(4); }, {kCoher, 20225}},
        {"tax office key lower case", [&] { fiscal.SetF_Cle("ab"); }, {kCoher, 20228}},
        {"deduction 100.5", [&] { fiscal.SetF_Deduction(100.5); }, {kCoher, 20231}},
        {"deduction 100", [&] { fiscal.SetF_Deduction(100); }, {}},
        {"postcode of 15", [&] { fiscal.SetF_CentreCP("123456789012345"); }, {kCoher, 20236}},
        {"VAT journal of 7", [&] { fiscal.SetJO_NumMAJ("ABCDEFG"); }, {kCoher, 20240}},
        {"item code of 9", [&] { fiscal.SetBP_CodeMAJRembours("ABCDEFGHI"); }, {kCoher, 20246}},
        {"limit day 0", [&] { fiscal.SetF_DateLimiteJour(0); }, {kCoher, 20256}},
        {"limit day 32", [&] { fiscal.SetF_DateLimiteJour(32); }, {kCoher, 20256}},
        {"limit day 31", [&] { fiscal.SetF_DateLimiteJour(31); }, {}},
        {"limit month 14", [&] { fiscal.SetF_DateLimiteMois(14); }, {kCoher, 20257}},
        {"typology 5", [&] { fiscal.SetF_EDITypologie(5); }, {kCoher, 20260}},
        {"SIRET of 15", [&] { fiscal.SetF_EDISiret("123456789012345"); }, {kCoher, 20269}},
        {"register 2", [&] { registre.SetR_Registre(1, 2); }, {kIndex, 15874}},
        {"column state 5", [&] { colonnes.SetC_ColonnCpta(3, 27, 5); }, {kLength, 14594}},
        {"column state 4", [&] { colonnes.SetC_ColonnCpta(3, 27, 4); }, {}},
        {"bank EDI 2", [&] { banques.SetB_Edi(0, 2); }, {kCoher, 16386}},
        {"bank code of 15", [&] { banques.SetB_LBanque(0, 15); }, {kCoher, 16387}},
        {"account of 35", [&] { banques.SetB_LCompte(0, 35); }, {kCoher, 16391}},
        {"key of 3", [&] { banques.SetB_LCle(0, 3); }, {kCoher, 16393}},
        {"key control 5", [&] { banques.SetB_Controle(0, 5); }, {kCoher, 16395}},
        {"revision filter 11", [&] { filtres.SetF_FiltreRev(0, 11); }, {kCoher, 14337}},
        {"service abbreviation a", [&] { services.SetS_Abrege(0, "a"); }, {kCoher, 17667}},
    };
    for (const SETTER& c : cases) {
        Reload();
        EXPECT_EQ(CPTA_RAISED(c.set()), c.expected) << c.what;
    }
    // A refused value leaves the field as it was.
    Reload();
    EXPECT_EQ(CPTA_RAISED(devises.SetN_DeviseCot(4, 0)), RAISED(kCoher, 16140));
    EXPECT_EQ(devises.GetN_DeviseCot(4), 1);
}

TEST_F(Params, AnalyticPlansStayConsistentWithTheirSections)
{
    using P = CPANALYTIQUEAPPL;
    auto named = [](P& p, short plan, const char* name) { p.SetA_Intitule(plan, name); };
    EXPECT_EQ(Check<P>([&](P& p) { named(p, 0, "Axe"), named(p, 1, "Axe"); }), RAISED(kCoher));
    EXPECT_EQ(Check<P>([&](P& p) { named(p, 0, "Axe"), named(p, 1, "Régions"); }), RAISED());
    auto levels = [](P& p, short last) {
        p.SetA_Intitule(0, "Axe");
        for (short l = 0; l < 3; ++l) {
            p.SetA_Nom(0, l, std::string(1, char('A' + l)).c_str());
            p.SetA_Lg(0, l, l == 2 ? last : 5);
        }
    };
    EXPECT_EQ(Check<P>([&](P& p) { levels(p, 4); }), RAISED(kCoher)); // 14 characters
    EXPECT_EQ(Check<P>([&](P& p) { levels(p, 3); }), RAISED());
    EXPECT_EQ(Check<P>([&](P& p) { p.SetA_Nom(3, 0, "Niveau"); }), RAISED(kCoher)); // an unnamed plan
    EXPECT_EQ(Check<CPANALYSEAPPL>([](CPANALYSEAPPL& a) { a.SetA_Analyse(0, "X"), a.SetA_Analyse(29, "X"); }),
              RAISED(kCoher));

    // The first plan gets a detail section; the second has none.
    EXPECT_EQ(WriteAfter<P>([&](P& p) {
                  levels(p, 3);
                  named(p, 1, "Régions");
                  p.SetA_Nom(1, 0, "Région");
                  p.SetA_Lg(1, 0, 4);
              }),
              RAISED());
    CFCOMPTEA section(&db);
    section.SetN_Analytique(1);
    section.SetCA_Num("ABCDEFGHIJKLM");
    section.Write();
    EXPECT_EQ(WriteAfter<P>([](P& p) { p.SetA_Lg(0, 2, 2); }), RAISED(27710));
    EXPECT_EQ(WriteAfter<P>([](P& p) { p.SetA_Lg(1, 0, 6); }), RAISED());
    EXPECT_EQ(WriteAfter<P>([](P& p) { p.SetCA_Num(1, "NORD"); }), RAISED(27702));
    EXPECT_EQ(WriteAfter<P>([](P& p) { p.SetCA_Num(0, "ABCDEFGHIJKLM"); }), RAISED());
}

TEST_F(Params, CurrenciesKeepFreeSlotsEmptyAndQuotationsReachable)
{
    using D = CPDEVISEAPPL;
    EXPECT_EQ(Check<D>([](D&) {}), RAISED());
    EXPECT_EQ(Check<D>([](D& d) { d.SetD_AncMode(5, 0); }), RAISED(kCoher));
    EXPECT_EQ(Check<D>([](D& d) { d.SetD_Intitule(1, "Euro"); }), RAISED(kCoher));
    // Quoted in a currency that is neither the account currency, nor quoted
    // in it, nor its own quotation currency.
    EXPECT_EQ(Check<D>([](D& d) {
                  d.SetD_Intitule(1, "Dollar US");
                  d.SetD_Intitule(2, "Yen");
                  d.SetN_DeviseCot(1, 3);
                  d.SetN_DeviseCot(2, 3);
              }),
              RAISED(kCoher));
    EXPECT_EQ(Check<D>([](D& d) {
                  d.SetD_Intitule(1, "Dollar US");
                  d.SetD_Intitule(2, "Yen");
                  d.SetN_DeviseCot(2, 2);
              }),
              RAISED());

    // Decimals of the account currency: free with no entries, never fewer
    // once entries exist.
    EXPECT_EQ(WriteAfter<D>([](D& d) { d.SetD_Format(0, "# ##0.00"); }), RAISED());
    EXPECT_EQ(WriteAfter<D>([](D& d) { d.SetD_Format(0, "# ##0"); }), RAISED());
    EXPECT_EQ(WriteAfter<D>([](D& d) { d.SetD_Format(0, "# ##0.00"); }), RAISED());
    CFECRITUREC entry(&db);
    entry.SetJO_Num("ACH");
    entry.SetCG_Num("60100000");
    entry.Write();
    EXPECT_EQ(WriteAfter<D>([](D& d) { d.SetD_Format(0, "# ##0"); }), RAISED(kCoher));
    EXPECT_EQ(WriteAfter<D>([](D& d) { d.SetD_Format(0, "# ##0.000"); }), RAISED());
}

TEST_F(Params, ThirdPartiesRemindersRisksAndMatching)
{
    EXPECT_EQ(Check<CPTIERSAPPL>([](CPTIERSAPPL& t) { t.SetT_Intitule(0, 1, "Douteux"); }), RAISED(kCoher));
    EXPECT_EQ(Check<CPTIERSAPPL>(
                  [](CPTIERSAPPL& t) { t.SetT_Intitule(0, 1, "Douteux"), t.SetT_Compte(0, 1, "416"); }),
              RAISED(kCoher)); // 3 characters for a length of 8
    EXPECT_EQ(Check<CPTIERSAPPL>(
                  [](CPTIERSAPPL& t) { t.SetT_Intitule(0, 1, "Douteux"), t.SetT_Compte(0, 1, "41600000"); }),
              RAISED());
    EXPECT_EQ(Check<CPTIERSAPPL>([](CPTIERSAPPL& t) { t.SetT_Principal(0, 2); }), RAISED(kCoher));
    EXPECT_EQ(Check<CPTIERSAPPL>([](CPTIERSAPPL& t) {
                  t.SetT_Numerotation(0, 1), t.SetT_Lg(0, 3), t.SetT_Racine(0, "CLI");
              }),
              RAISED(kCoher));

    using R = CPRAPPELAPPL;
    auto level = [](R& r, short i, const char* name, short from, short to) {
        r.SetR_Intitule(i, name), r.SetR_Debut(i, from), r.SetR_Fin(i, to);
    };
    EXPECT_EQ(Check<R>([&](R& r) { level(r, 1, "Premier", 0, 30); }), RAISED(kCoher)); // touches the free 0-0
    EXPECT_EQ(Check<R>([&](R& r) { level(r, 0, "Premier", 0, 30), level(r, 1, "Second", 31, 60); }),
              RAISED());
    EXPECT_EQ(Check<R>([&](R& r) { level(r, 0, "Premier", 0, 30), level(r, 1, "Second", 30, 60); }),
              RAISED(kCoher));

    using C = CPCRISQUEAPPL;
    auto risk = [](C& c, short i, const char* name, double lo, double hi) {
        c.SetR_Intitule(i, name), c.SetR_Min(i, lo), c.SetR_Max(i, hi);
    };
    EXPECT_EQ(Check<C>([&](C& c) { risk(c, 0, "Faible", 0, 1000), risk(c, 1, "Fort", 1000, 5000); }),
              RAISED(kCoher));
    EXPECT_EQ(Check<C>([&](C& c) { risk(c, 0, "Faible", 0, 999), risk(c, 1, "Fort", 1000, 5000); }),
              RAISED());
    EXPECT_EQ(Check<C>([&](C& c) { risk(c, 0, "Bloqué", 0, 0), risk(c, 1, "Fort", 0, 5000); }), RAISED());

    using L = CPLETTRAGEAPPL;
    Journal("OD", 4);
    Journal("VTE", 0);
    const long debit = Model(4, "Écart débiteur");
    const long credit = Model(4, "Écart créditeur");
    const long sale = Model(0, "Vente");
    EXPECT_EQ(Check<L>([&](L& l) { l.SetJO_Num(0, "OD"), l.SetPI_NoDebit(0, debit); }), RAISED(kCoher));
    EXPECT_EQ(WriteAfter<L>([&](L& l) {
                  l.SetJO_Num(0, "OD"), l.SetPI_NoDebit(0, debit), l.SetPI_NoCredit(0, credit);
              }),
              RAISED());
    EXPECT_EQ(WriteAfter<L>([&](L& l) {
                  l.SetJO_Num(0, "XX"), l.SetPI_NoDebit(0, debit), l.SetPI_NoCredit(0, credit);
              }),
              RAISED(27703));
    EXPECT_EQ(WriteAfter<L>(
                  [&](L& l) { l.SetJO_Num(0, "OD"), l.SetPI_NoDebit(0, debit), l.SetPI_NoCredit(0, 999); }),
              RAISED(27704));
    EXPECT_EQ(WriteAfter<L>(
                  [&](L& l) { l.SetJO_Num(0, "VTE"), l.SetPI_NoDebit(0, debit), l.SetPI_NoCredit(0, sale); }),
              RAISED(27711));
    EXPECT_EQ(WriteAfter<L>([&](L& l) {
                  l.SetJO_NumChange(1, "OD"), l.SetPI_NoDebitChange(1, debit),
                      l.SetPI_NoCreditChange(1, credit);
              }),
              RAISED(27703)); // no journal of type 3
}

TEST_F(Params, NaturesResultsTaxAndRegister)
{
    using N = CPNATUREAPPL;
    auto range = [](N& n, short nature, short r, const char* lo, const char* hi) {
        n.Clear();
        n.SetN_Debut(nature, r, lo), n.SetN_Fin(nature, r, hi);
    };
    // 401 to 401 holds 4010000 for the overlap test, not for the look-up.
    EXPECT_EQ(Check<N>([&](N& n) {
                  range(n, 0, 0, "401", "401"), n.SetN_Debut(1, 0, "4010000"), n.SetN_Fin(1, 0, "4010000");
              }),
              RAISED(kCoher));
    Reload();
    N& natures = Vrac<N>();
    range(natures, 0, 0, "401", "401");
    EXPECT_EQ(FindNatureCompte(natures, "4010000", nullptr), 0);
    EXPECT_EQ(FindNatureCompte(natures, "401", nullptr), 1);
    EXPECT_EQ(Check<N>([&](N& n) {
                  range(n, 0, 0, "401", "409"), n.SetN_Debut(0, 1, "405"), n.SetN_Fin(0, 1, "411");
              }),
              RAISED());
    EXPECT_EQ(Check<N>([&](N& n) { range(n, 0, 0, "401", ""); }), RAISED(kCoher));
    EXPECT_EQ(Check<N>([&](N& n) { range(n, 0, 0, "409", "401"); }), RAISED(kCoher));
    EXPECT_EQ(Check<N>([&](N& n) { range(n, 0, 0, "401", "409"), n.SetN_Devise(0, 0, 2); }), RAISED(kCoher));

    using S = CPRESULTATAPPL;
    EXPECT_EQ(Check<S>([](S& s) { s.SetR_Genere(5, 1); }), RAISED());
    EXPECT_EQ(Check<S>([](S& s) { s.SetR_Genere(0, 1); }), RAISED(kCoher));
    EXPECT_EQ(Check<S>([](S& s) { s.SetCG_NumDe(0, 0, "6"); }), RAISED(kCoher));
    EXPECT_EQ(WriteAfter<S>([](S& s) { s.SetR_Genere(0, 1), s.SetCG_NumResultat(0, "12000000"); }),
              RAISED(27701));

    EXPECT_EQ(WriteAfter<CPFISCALAPPL>([](CPFISCALAPPL& f) { f.SetJO_NumMAJ("OD"); }), RAISED(27703));
    Journal("ODT", 3);
    EXPECT_EQ(WriteAfter<CPFISCALAPPL>([](CPFISCALAPPL& f) { f.SetJO_NumMAJ("ODT"); }), RAISED());

    Vrac<CPDOSSIERAPPL>().CPDOSSIER::SetD_RegTaxe(1);
    EXPECT_EQ(CPTA_RAISED(Vrac<CPREGISTREAPPL>().ValidFields()), RAISED(kCoher));
    Vrac<CPREGISTREAPPL>().SetR_Registre(1, 1);
    EXPECT_EQ(CPTA_RAISED(Vrac<CPREGISTREAPPL>().ValidFields()), RAISED());
}

TEST_F(Params, ColumnsBankStructuresAndServices)
{
    using K = CPCOLONNCPTAAPPL;
    EXPECT_EQ(ColonneDefaut(0, 1), 2);
    EXPECT_EQ(ColonneDefaut(6, 100), 2);
    EXPECT_EQ(ColonneDefaut(7, 100), 0);
    EXPECT_EQ(ColonneDefaut(15, 1), 0);
    EXPECT_EQ(ColonneControlee(9, 41), 1);
    EXPECT_EQ(ColonneControlee(8, 41), 0);
    EXPECT_EQ(ColonneControlee(20, 28), 1);
    // Kind 0: column 1 defaults to 2, column 9 to 3, column 8 to 1.
    EXPECT_EQ(WriteAfter<K>([](K& k) { k.SetC_ColonnCpta(0, 0, 3); }), RAISED(kCoher));
    EXPECT_EQ(WriteAfter<K>([](K& k) { k.SetC_ColonnCpta(0, 8, 4); }), RAISED());
    EXPECT_EQ(WriteAfter<K>([](K& k) { k.SetC_ColonnCpta(0, 8, 1); }), RAISED(kCoher));
    for (short state = 0; state <= 4; ++state)
        EXPECT_EQ(WriteAfter<K>([&](K& k) { k.SetC_ColonnCpta(5, 27, state); }), RAISED()) << state;

    using B = CPBANQUESTRUCTAPPL;
    EXPECT_EQ(Check<B>([](B&) {}), RAISED());
    EXPECT_EQ(Check<B>([](B& b) { b.SetB_LCompte(2, 30); }), RAISED(kCoher));
    EXPECT_EQ(Check<B>([](B& b) { b.SetB_Edi(0, 1); }), RAISED(kCoher));
    EXPECT_EQ(Check<B>([](B& b) { b.SetB_LCompte(0, 23); }), RAISED());

    using V = CPSERVICECPTAAPPL;
    EXPECT_EQ(Check<V>([](V& v) {
                  v.SetS_Intitule(0, "Achats"), v.SetS_Abrege(0, "AC"), v.SetS_Intitule(1, "Compta"),
                      v.SetS_Abrege(1, "AC");
              }),
              RAISED(kCoher));
    EXPECT_EQ(Check<V>([](V& v) { v.SetS_Abrege(3, "AC"); }), RAISED(kCoher));
    EXPECT_EQ(Check<CPSTATISTIQUEAPPL>(
                  [](CPSTATISTIQUEAPPL& s) { s.SetS_Statistique(0, "Zone"), s.SetS_Statistique(1, "Zone"); }),
              RAISED(kCoher));
}

} // namespace
