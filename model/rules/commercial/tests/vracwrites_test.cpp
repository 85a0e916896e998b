// Writing commercial parameter records: the items, depots, accounts and
// journals they name must exist (accounts and journals only while an
// accounting base is linked), names are distinct; a refused write leaves
// the stored record as it was.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cialrules/p_catcomptaappl.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/p_comptoirappl.h"
#include "cialrules/p_expeditionappl.h"
#include "cialrules/p_parametrecialappl.h"
#include "cialrules/p_preferencesappl.h"
#include "cialrules/p_soucheappl.h"
#include "cialrules/p_uniteappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_journaux.h"
#include "rules_test_util.h"

using namespace rulestest;
using namespace CialRules;

namespace {

class Writes : public NEWCIALBASE {
protected:
    void AddArticle(const char* ref)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Design(ref);
        a.Write();
    }
    // A refusal with this code whose text names the argument.
    static void ExpectRefused(const RAISED& r, short code, const char* argument)
    {
        EXPECT_EQ(r.code, code);
        EXPECT_NE(r.text.find(argument), std::string::npos) << r.text;
    }
};

// An accounting base linked to the commercial one, with a few accounts.
class WritesLinked : public WITHCPTA<Writes> {
protected:
    void SetUp() override
    {
        Writes::SetUp();
        CreateCpta();
        CPTA::CFCOMPTEG g(&cpta);
        g.SetCG_Num("4110000");
        g.Write();
        CPTA::CFCOMPTET t(&cpta);
        t.SetCT_Num("CLIENT1");
        t.Write();
        CPTA::CFJOURNAUX j(&cpta);
        j.SetJO_Num("ACH");
        j.Write();
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(Writes, ResourceItemsMustExistAndARefusedWriteChangesNothing)
{
    AddArticle("RES1");
    auto& p = Vrac<CPPARAMETRECIALAPPL>();
    p.SetP_RefArticleRessource(0, "RES1");
    p.SetP_RefArticleRessource(1, "RES2");
    ExpectRefused(RaisedBy([&] { p.Write(); }), CIALMSG_NOARTICLE, "RES2");
    EXPECT_STREQ(Stored<CPPARAMETRECIALAPPL>()->GetP_RefArticleRessource(0), "");
    AddArticle("RES2");
    p.Write();
    EXPECT_STREQ(Stored<CPPARAMETRECIALAPPL>()->GetP_RefArticleRessource(1), "RES2");
}

TEST_F(Writes, ShippingModesNeedTheirFeeItemsAndDistinctNames)
{
    auto& e = Vrac<CPEXPEDITIONAPPL>();
    e.SetE_Intitule(0, "Poste");
    e.SetAR_Ref(3, "PORT");
    ExpectRefused(RaisedBy([&] { e.Write(); }), CIALMSG_NOARTICLE, "PORT");
    AddArticle("PORT");
    e.SetE_Intitule(2, "Colis");
    e.SetE_Intitule(4, "Poste");
    ExpectRefused(RaisedBy([&] { e.Write(); }), CIALMSG_DUPNAME, "Poste");
    EXPECT_STREQ(Stored<CPEXPEDITIONAPPL>()->GetE_Intitule(0), "");
    e.SetE_Intitule(4, "poste");
    e.Write();
}

TEST_F(Writes, NamesAreDistinctWithinEachListOnly)
{
    auto& u = Vrac<CPUNITEAPPL>();
    u.SetP_Unite(0, "Kg");
    u.SetP_Unite(1, "KG");
    u.Write();
    u.SetP_Unite(5, "Kg");
    ExpectRefused(RaisedBy([&] { u.Write(); }), CIALMSG_DUPNAME, "Kg");

    auto& c = Vrac<CPCATCOMPTAAPPL>();
    c.SetCA_ComptaVen(0, "Export");
    c.SetCA_ComptaAch(0, "Export");
    c.Write();
    c.SetCA_ComptaVen(3, "Export");
    ExpectRefused(RaisedBy([&] { c.Write(); }), CIALMSG_DUPNAME, "Export");

    auto& s = Vrac<CPCOMPTOIRAPPL>();
    s.Write(); // ten unnamed screens
    s.SetC_Intitule(1, "Caisse 1");
    s.SetC_Intitule(7, "Caisse 1");
    ExpectRefused(RaisedBy([&] { s.Write(); }), CIALMSG_DUPNAME, "Caisse 1");
}

TEST_F(Writes, WebShopDepotAndItemsMustExist)
{
    auto& w = Vrac<CPCOMMUNICATIONAPPL>();
    AddArticle("ATTENTE");
    w.SetAR_RefAttente("ATTENTE");
    w.Write(); // depot 0: not tested
    w.SetAR_RefTVA("PORTTVA");
    ExpectRefused(RaisedBy([&] { w.Write(); }), CIALMSG_NOARTICLE, "PORTTVA");
    w.SetAR_RefTVA("");
    w.SetDE_No(77);
    EXPECT_EQ(RaisedBy([&] { w.Write(); }).code, CIALMSG_NODEPOT);
    w.SetDE_No(AddDepot("Principal"));
    w.Write();
}

TEST_F(Writes, WithoutAnAccountingBaseAccountsAndJournalsAreNotTested)
{
    auto& p = Vrac<CPPREFERENCESAPPL>();
    p.SetCG_NumCli("411000");
    p.SetCT_Num("PERSONNE");
    p.Write();
    auto& s = Vrac<CPSOUCHEAPPL>();
    s.SetS_Vente_JO_Num(0, "VTE");
    s.Write();
}

TEST_F(Writes, APreferencesDepotDeletedSinceIsRefusedFirst)
{
    const long depot = AddDepot("Ancien");
    auto& p = Vrac<CPPREFERENCESAPPL>();
    p.SetDE_No(depot);
    p.Write();
    CIAL::CFDEPOT d(&db);
    ASSERT_EQ(db.ReadDepot(depot, &d), 1);
    d.Delete();
    p.SetPR_RefEsc("ESCOMPTE");
    EXPECT_EQ(RaisedBy([&] { p.Write(); }).code, CIALMSG_NODEPOT);
}

TEST_F(WritesLinked, PreferencesAccountsNeedTheExactNumberAndTheCustomerIsAThirdParty)
{
    auto& p = Vrac<CPPREFERENCESAPPL>();
    p.SetCG_NumCli("411000");
    ExpectRefused(RaisedBy([&] { p.Write(); }), CIALMSG_NOCOMPTEG, "411000");
    p.SetCG_NumCli("4110000");
    p.SetCT_Num("CLIENT2");
    RAISED r = RaisedBy([&] { p.Write(); });
    ExpectRefused(r, CIALMSG_NOCOMPTET, "CLIENT2");
    EXPECT_NE(r.text.find("tiers"), std::string::npos) << r.text;
    p.SetCT_Num("CLIENT1");
    p.SetCG_NumComptoirCredit("707");
    ExpectRefused(RaisedBy([&] { p.Write(); }), CIALMSG_NOCOMPTEG, "707");
    p.SetCG_NumComptoirCredit("");
    p.Write();
    EXPECT_STREQ(Stored<CPPREFERENCESAPPL>()->GetCT_Num(), "CLIENT1");
}

TEST_F(WritesLinked, JournalsAreTestedSalesThenPurchasesSourceBySource)
{
    auto& s = Vrac<CPSOUCHEAPPL>();
    s.SetS_Vente_JO_Num(0, "ACH");
    s.SetS_Achat_JO_Num(0, "BAD0");
    s.SetS_Vente_JO_Num(1, "VTE");
    RAISED r = RaisedBy([&] { s.Write(); });
    EXPECT_EQ(r.code, CPTAMSG_NOJOURNAL);
    EXPECT_NE(r.text.find("BAD0"), std::string::npos) << r.text;
    s.SetS_Achat_JO_Num(0, "ACH");
    ExpectRefused(RaisedBy([&] { s.Write(); }), CPTAMSG_NOJOURNAL, "VTE");
    s.SetS_Vente_JO_Num(1, "");
    s.Write();
}

} // namespace
