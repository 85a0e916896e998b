// Entry models: the forms of a line's values, the header a line needs,
// the shortcut set, what keeps a model or a line, the display forms of the
// special codes.
#include <cstring>
#include <functional>
#include <string>

#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_efinancierec.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modelea.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_piece_indexes.h"
#include "cpta/f_piecea_indexes.h"
#include "cpta/f_pieceg_indexes.h"
#include "cpta/p_dossier.h"
#include "cpta/p_lettrage.h"
#include "cptarules/entrymodels.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using G = CFPIECEGAPPL;

// A general line that passes every check.
void Fill(G& g, long model, short line)
{
    g.SetPI_No(model);
    g.SetPG_Ligne(line);
    g.SetPG_Jour("=JOUR");
    g.SetPG_Piece("=PIECE");
    g.SetPG_RefPiece("=REF");
    g.SetCG_Num("60100000");
    g.SetCG_NumCont("40100000");
    g.SetCT_Num("=TIERS");
    g.SetPG_Intitule("Loyer");
    g.SetPG_Echeance("=ECH");
    g.SetPG_Parite("1");
    g.SetPG_Quantite("0");
    g.SetPG_Montant("=MONTANT");
    g.SetCT_NumCont("FOURN1");
    g.SetPG_Devise("0");
    g.SetTA_Code("=TAXE");
}

class Models : public CNEWBASE {
protected:
    std::string Name() const override { return "modeles.qcx"; }

    void Header(long no, const char* title, const char* shortcut = "", short type = 0)
    {
        CFPIECE p(&db);
        p.SetPI_No(no);
        p.SetPI_Intitule(title);
        p.SetPI_Raccourci(shortcut);
        p.SetJO_Type(type);
        p.Write();
    }
    void Line(long model, short line)
    {
        CFPIECEG g(&db);
        g.SetPI_No(model);
        g.SetPG_Ligne(line);
        g.SetCT_NumCont(("FOURN" + std::to_string(line)).c_str());
        g.Write();
    }
    void Analytic(long model, short line)
    {
        CFPIECEA a(&db);
        a.SetPI_No(model);
        a.SetPG_Ligne(line);
        a.SetN_Analytique(1);
        a.SetPA_Ligne(1);
        a.SetCA_Num("SEC1");
        a.Write();
    }
    CFPIECEAPPL Stored(long no)
    {
        CFPIECEAPPL p(&db);
        IndexOf<CIPI_NO>(db).ReadEqual(p, no);
        return p;
    }
    REFUSAL DeleteModel(long no)
    {
        CFPIECEAPPL p = Stored(no);
        return RefusalOf([&] { p.Delete(); });
    }
    CFPIECEAAPPL NewAnalytic(long model, short line)
    {
        CFPIECEAAPPL a(&db);
        a.Initialize();
        a.SetPI_No(model);
        a.SetPG_Ligne(line);
        a.SetPA_Ligne(1);
        a.SetCA_Num("SEC1");
        a.SetPA_TMontant(1);
        a.SetPA_TQuantite(1);
        return a;
    }
    std::string Headers() { return Snapshot(db, CFPIECE::FILE_NUMBER); }
    std::string Lines() { return Snapshot(db, CFPIECEG::FILE_NUMBER); }
};

TEST_F(Models, ALineValueIsAFormulaACodedValueOrALiteral)
{
    const std::string c27(1, '\x1B'), c28(1, '\x1C'), c29(1, '\x1D'), c30(1, '\x1E'), c31(1, '\x1F');
    struct CASE {
        const char* what;
        std::function<void(G&)> set;
        unsigned short field; // 0: accepted
        short code;
    };
    const CASE cases[] = {
        {"amount formula", [](G& g) { g.SetPG_Montant("=anything, 1.2.3"); }, 0, 0},
        {"amount with a decimal comma", [](G& g) { g.SetPG_Montant("-125,50"); }, 0, 0},
        {"amount with two separators", [](G& g) { g.SetPG_Montant("1,2.5"); }, G::Id::PG_Montant, kCoher},
        {"amount with code 28", [&](G& g) { g.SetPG_Montant(("1" + c28).c_str()); }, G::Id::PG_Montant,
         kCoher},
        {"amount with code 30", [&](G& g) { g.SetPG_Montant(("1" + c30).c_str()); }, 0, 0},
        {"piece with code 29", [&](G& g) { g.SetPG_Piece(("AC" + c29).c_str()); }, 0, 0},
        {"account with code 29", [&](G& g) { g.SetCG_Num(("601" + c29).c_str()); }, G::Id::CG_Num, kCoher},
        {"account with code 31", [&](G& g) { g.SetCG_Num(("601" + c31).c_str()); }, 0, 0},
        {"account of 14 digits", [](G& g) { g.SetCG_Num("60100000000000"); }, G::Id::CG_Num, kLength},
        {"account of 13 digits", [](G& g) { g.SetCG_Num("6010000000000"); }, 0, 0},
        {"account in lower case", [](G& g) { g.SetCG_NumCont("401abc"); }, G::Id::CG_NumCont, kCoher},
        {"day with a letter", [](G& g) { g.SetPG_Jour("1A"); }, G::Id::PG_Jour, kCoher},
        {"day with code 27", [&](G& g) { g.SetPG_Jour(c27.c_str()); }, 0, 0},
        {"day with code 31", [&](G& g) { g.SetPG_Jour(c31.c_str()); }, G::Id::PG_Jour, kCoher},
        {"due date on 30 February", [](G& g) { g.SetPG_Echeance("300226"); }, G::Id::PG_Echeance, kCoher},
        {"due date", [](G& g) { g.SetPG_Echeance("280226"); }, 0, 0},
        {"reference of 18", [](G& g) { g.SetPG_RefPiece("REFERENCE-A-18-CAR"); }, G::Id::PG_RefPiece,
         kLength},
        {"third party with a dash", [](G& g) { g.SetCT_Num("CLI-1"); }, G::Id::CT_Num, kCoher},
        {"tax code of 4", [](G& g) { g.SetTA_Code("TVA1"); }, G::Id::TA_Code, kLength},
        {"quantity with code 31", [&](G& g) { g.SetPG_Quantite(c31.c_str()); }, G::Id::PG_Quantite, kCoher},
        {"rate as text", [](G& g) { g.SetPG_Parite("un"); }, G::Id::PG_Parite, kCoher},
        {"label with code 29", [&](G& g) { g.SetPG_Intitule(("Loyer " + c29).c_str()); }, G::Id::PG_Intitule,
         kCoher},
        {"free information with code 30", [&](G& g) { g.SetPG_InfoL(3, c30.c_str()); }, G::Id::PG_InfoL,
         kCoher},
        {"line 0", [](G& g) { g.SetPG_Ligne(0); }, G::Id::PG_Ligne, kCoher},
        {"payment method 31", [](G& g) { g.SetN_Reglement(31); }, G::Id::N_Reglement, kCoher},
        {"currency -2", [](G& g) { g.SetN_Devise(-2); }, G::Id::N_Devise, kCoher},
        {"direction 2", [](G& g) { g.SetPG_Sens(2); }, G::Id::PG_Sens, kCoher},
        {"tax origin 6", [](G& g) { g.SetTA_Provenance(6); }, G::Id::TA_Provenance, kCoher},
    };
    for (const CASE& c : cases) {
        G g(&db);
        Fill(g, 1, 1);
        const std::string image(static_cast<const char*>(g.GetImage()), g.GetImageSize());
        const REFUSAL r = RefusalOf([&] { c.set(g); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        if (c.code) {
            EXPECT_EQ(std::string(static_cast<const char*>(g.GetImage()), g.GetImageSize()), image) << c.what;
        }
    }
}

TEST_F(Models, ALineNeedsItsHeaderAndItsTexts)
{
    G g(&db);
    Fill(g, 7, 1);
    REFUSAL r = RefusalOf([&] { g.Write(); });
    EXPECT_EQ(r.code, 27837);
    EXPECT_EQ(r.text, Ansi("Le modèle de saisie n'existe pas !"));
    EXPECT_EQ(Lines(), "");

    Header(7, "Loyer");
    g.SetPG_Intitule("");
    EXPECT_EQ(RefusalOf([&] { g.Write(); }).code, kLength);
    g.SetPG_Intitule("Loyer");
    EXPECT_EQ(RefusalOf([&] { g.Write(); }).code, 0);

    // A line stays with its model.
    G stored(&db);
    IndexOf<CIPG_LIGNE>(db).ReadEqual(stored, 7, 1);
    Header(8, "Autre");
    stored.SetPI_No(8);
    const std::string before = Lines();
    EXPECT_EQ(RefusalOf([&] { stored.Update(); }).code, 27888);
    EXPECT_EQ(Lines(), before);
}

TEST_F(Models, AnAnalyticLineNeedsItsGeneralLine)
{
    Header(1, "Paie");
    Line(1, 1);
    Line(1, 2);
    CFPIECEAAPPL third = NewAnalytic(1, 3);
    REFUSAL r = RefusalOf([&] { third.Write(); });
    EXPECT_EQ(r.code, 27890);
    EXPECT_FALSE(r.text.empty());
    CFPIECEAAPPL second = NewAnalytic(1, 2);
    EXPECT_EQ(RefusalOf([&] { second.Write(); }).code, 0);

    // The general line keeps its analytic lines.
    G line(&db);
    IndexOf<CIPG_LIGNE>(db).ReadEqual(line, 1, 2);
    r = RefusalOf([&] { line.Delete(); });
    EXPECT_EQ(r.code, 27889);
    EXPECT_TRUE(Has(r, "FOURN2")) << r.text;
    CFPIECEAAPPL analytic(&db);
    IndexOf<CIPA_LIGNE>(db).ReadEqual(analytic, 1, 2, 1, 1);
    analytic.SetN_Analytique(2);
    EXPECT_EQ(RefusalOf([&] { analytic.Update(); }).code, 27750);
    IndexOf<CIPA_LIGNE>(db).ReadEqual(analytic, 1, 2, 1, 1);
    analytic.Delete();
    IndexOf<CIPG_LIGNE>(db).ReadEqual(line, 1, 2);
    EXPECT_EQ(RefusalOf([&] { line.Delete(); }).code, 0);
}

TEST_F(Models, AnAnalyticValueIsPresentExactlyForTypesZeroAndThree)
{
    Header(1, "Paie");
    Line(1, 1);
    const struct {
        short type;
        double value;
        bool quantity;
        short code;
    } cases[] = {
        {1, 0.000001, false, 0}, {0, 0, false, kCoher}, {3, 0, true, kCoher},
        {2, 5, false, kCoher},   {3, 12, true, 0},      {0, 100, false, 0},
    };
    short n = 0;
    for (const auto& c : cases) {
        CFPIECEAAPPL a = NewAnalytic(1, 1);
        a.SetPA_Ligne(++n);
        if (c.quantity) {
            a.SetPA_TQuantite(c.type);
            a.SetPA_VQuantite(c.value);
        } else {
            a.SetPA_TMontant(c.type);
            a.SetPA_VMontant(c.value);
        }
        EXPECT_EQ(RefusalOf([&] { a.Write(); }).code, c.code) << c.type << " " << c.value;
    }
    CFPIECEAAPPL a(&db);
    EXPECT_EQ(RefusalOf([&] { a.SetN_Analytique(12); }).field, CFPIECEAAPPL::Id::N_Analytique);
    EXPECT_EQ(RefusalOf([&] { a.SetPA_Ligne(0); }).field, CFPIECEAAPPL::Id::PA_Ligne);
    EXPECT_EQ(RefusalOf([&] { a.SetPA_TMontant(5); }).field, CFPIECEAAPPL::Id::PA_TMontant);
    EXPECT_EQ(RefusalOf([&] { a.SetCA_Num("sec"); }).field, CFPIECEAAPPL::Id::CA_Num);
    EXPECT_EQ(RefusalOf([&] { a.SetCA_Num("\x1E"); }).field, CFPIECEAAPPL::Id::CA_Num);
    EXPECT_EQ(RefusalOf([&] { a.SetCA_Num("SECTION1234567"); }).code, kLength);
}

TEST_F(Models, ReadingTheSectionLeavesTheStoredCodesForTheWrite)
{
    Header(1, "Paie");
    Line(1, 1);
    CFPIECEAAPPL a = NewAnalytic(1, 1);
    a.SetCA_Num("\x1BSEC\x1F");
    EXPECT_STREQ(a.GetCA_Num(), "\x7FSEC\x90");
    char shown[36];
    EXPECT_STREQ(a.GetDisplayCA_Num(shown), "\x7FSEC\x90");
    EXPECT_EQ(std::memcmp(static_cast<const char*>(a.GetImage()) + CFPIECEA::Off::CA_Num, "\x1BSEC\x1F", 6),
              0);
    a.Write();

    CFPIECEA stored(&db);
    IndexOf<CIPA_LIGNE>(db).ReadEqual(stored, 1, 1, 1, 1);
    EXPECT_STREQ(stored.GetCA_Num(), "\x1BSEC\x1F");
    a.SetPA_TQuantite(0);
    a.SetPA_VQuantite(2);
    a.Update();
    IndexOf<CIPA_LIGNE>(db).ReadEqual(stored, 1, 1, 1, 1);
    EXPECT_STREQ(stored.GetCA_Num(), "\x1BSEC\x1F");

    CFPIECEAAPPL b = NewAnalytic(1, 1);
    b.SetDisplayCA_Num("\x7F"
                       "2");
    EXPECT_STREQ(b.CFPIECEA::GetCA_Num(), "\x1B"
                                          "2");
}

TEST_F(Models, DisplayFormsShowTheSpecialCodes)
{
    G g(&db);
    g.SetDisplayPG_Jour("\x7F");
    EXPECT_STREQ(g.GetPG_Jour(), "\x1B");
    char shown[36];
    EXPECT_STREQ(g.GetDisplayPG_Jour(shown), "\x7F");
    g.SetDisplayPG_InfoL(5, "\x8D note");
    EXPECT_STREQ(g.GetPG_InfoL(5), "\x1C note");
    EXPECT_STREQ(g.GetDisplayPG_InfoL(5, shown), "\x8D note");
    // Checked in the stored form: code 29 is no day.
    EXPECT_EQ(RefusalOf([&] { g.SetDisplayPG_Jour("\x81"); }).field, G::Id::PG_Jour);
    // Too long a text is refused, never overruns.
    const std::string longText(60, 'A');
    EXPECT_EQ(RefusalOf([&] { g.SetDisplayPG_Intitule(longText.c_str()); }).code, kLength);
}

TEST_F(Models, AHeaderKeepsItsJournalTypeAndAFreeShortcut)
{
    CFCOMPTEG account(&db);
    account.SetCG_Num("60100000");
    account.SetCG_Intitule("Achats");
    account.SetCG_Raccourci("ACH");
    account.Write();
    CFCOMPTEA section(&db);
    section.SetN_Analytique(1);
    section.SetCA_Num("SEC1");
    section.SetCA_Raccourci("SEC");
    section.Write();
    CFCOMPTET tiers(&db);
    tiers.SetCT_Num("CLIENT1");
    tiers.SetCT_Raccourci("CLI");
    tiers.Write();
    Header(1, "Paie", "PAIE");
    CFMODELEG distribution(&db);
    distribution.SetMG_No(1);
    distribution.SetMG_Intitule("Frais");
    distribution.SetMG_Raccourci("FRAIS");
    distribution.Write();
    CFLIBELLE label(&db);
    label.SetLB_Raccourci("LIB");
    label.SetLB_Intitule("Libellé");
    label.Write();

    const struct {
        const char* shortcut;
        short code;
    } cases[] = {{"ACH", 27714},   {"SEC", 27717}, {"CLI", 27718}, {"PAIE", 27715},
                 {"FRAIS", 27716}, {"LIB", 27719}, {"NEUF", 0}};
    long no = 10;
    for (const auto& c : cases) {
        CFPIECEAPPL p(&db);
        p.SetPI_No(++no);
        p.SetPI_Intitule(c.shortcut);
        p.SetPI_Raccourci(c.shortcut);
        const std::string before = Headers();
        const REFUSAL r = RefusalOf([&] { p.Write(); });
        EXPECT_EQ(r.code, c.code) << c.shortcut;
        if (c.code) {
            EXPECT_TRUE(Has(r, c.shortcut)) << r.text;
            EXPECT_EQ(Headers(), before) << c.shortcut;
        }
    }
    CFPIECEAPPL own = Stored(1);
    own.SetPI_Intitule("Paie mensuelle");
    EXPECT_EQ(RefusalOf([&] { own.Update(); }).code, 0);
    own.SetJO_Type(2);
    const std::string before = Headers();
    EXPECT_EQ(RefusalOf([&] { own.Update(); }).code, 27826);
    EXPECT_EQ(Headers(), before);
    own = Stored(1);
    own.SetPI_Raccourci("LIB");
    EXPECT_EQ(RefusalOf([&] { own.Update(); }).code, 27719);

    CFPIECEAPPL p(&db);
    EXPECT_EQ(RefusalOf([&] { p.SetPI_Raccourci("ABCDEFG"); }).code, kLength);
    EXPECT_EQ(RefusalOf([&] { p.SetPI_Raccourci("ab"); }).field, CFPIECEAPPL::Id::PI_Raccourci);
    EXPECT_EQ(RefusalOf([&] { p.SetJO_Type(5); }).field, CFPIECEAPPL::Id::JO_Type);
}

TEST_F(Models, WhatKeepsAModel)
{
    struct CASE {
        const char* title;
        std::function<void(long)> seed;
        short code;
    };
    const CASE cases[] = {
        {"Abonnement",
         [&](long no) {
             CFMODELEA m(&db);
             m.SetMA_No(no);
             m.SetMA_Intitule("Loyer mensuel");
             m.SetPI_No(no);
             m.Write();
         },
         27827},
        {"Avec lignes", [&](long no) { Line(no, 4); }, 27828},
        {"Ecart de change",
         [&](long no) {
             CPLETTRAGE l(&db);
             l.Read();
             l.SetPI_NoCreditChange(3, no);
             l.Write();
             db.GetVrac(CPLETTRAGE::VRAC_NUMBER).Read();
         },
         27829},
        {"Escompte",
         [&](long no) {
             CPDOSSIER d(&db);
             d.Read();
             d.SetPI_NoRapproEscFr(no);
             d.Write();
             db.GetVrac(CPDOSSIER::VRAC_NUMBER).Read();
         },
         28910},
        {"Autre ecart",
         [&](long no) {
             CFEFINANCIEREC f(&db);
             f.SetEF_No(no);
             f.SetEC_No(no);
             f.SetPI_NoAutre(no);
             f.Write();
         },
         28930},
    };
    long no = 0;
    for (const CASE& c : cases) {
        Header(++no, c.title);
        c.seed(no);
        const std::string before = Headers();
        const REFUSAL r = DeleteModel(no);
        EXPECT_EQ(r.code, c.code) << c.title;
        EXPECT_TRUE(Has(r, c.title)) << c.title << ": " << r.text;
        EXPECT_EQ(Headers(), before) << c.title;
    }
    Header(99, "Libre");
    EXPECT_EQ(DeleteModel(99).code, 0);
}

} // namespace
