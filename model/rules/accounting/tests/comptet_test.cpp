// Accounts of third parties and their attached records: the paying
// account, who still names an account when it is deleted, bank details,
// payment days, principal addresses and general-account links.
#include <functional>

#include "accounts_test_util.h"
#include "cial/f_aboentete.h"
#include "cial/f_abonnement.h"
#include "cial/f_agenda.h"
#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "cial/f_caisse.h"
#include "cial/f_cdeattentete.h"
#include "cial/f_creglement.h"
#include "cial/f_docentete.h"
#include "cial/f_famclient.h"
#include "cial/f_famfourniss.h"
#include "cial/f_tarifselect.h"
#include "cial/f_ticketarchive.h"
#include "cial/p_preferences.h"
#include "cpta/f_banquet.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet_indexes.h"
#include "cpta/f_comptetg_indexes.h"
#include "cpta/f_comptetmedia.h"
#include "cpta/f_comptetmodele.h"
#include "cpta/f_contactt.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_efinancier.h"
#include "cpta/f_livraison_indexes.h"
#include "cpta/f_reglementt.h"
#include "cpta/f_regtaxe.h"
#include "cptarules/f_banquetappl.h"
#include "cptarules/f_comptetappl.h"
#include "cptarules/f_comptetgappl.h"
#include "cptarules/f_livraisonappl.h"
#include "cptarules/f_reglementtappl.h"

using namespace CPTA;
using namespace accountstest;

namespace {

class CompteT : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "comptet.qcx"; }
    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        for (const char* n : {"41100000", "40100000", "41110000"})
            Seed<CFCOMPTEG>(db, [n](CFCOMPTEG& a) { a.SetCG_Num(n), a.SetCG_Intitule(n); });
    }
    void SeedThirdParty(const char* num, short type = 0, const char* payer = "")
    {
        Seed<CFCOMPTET>(db, [&](CFCOMPTET& t) {
            t.SetCT_Num(num);
            t.SetCT_Intitule(num);
            t.SetCT_Type(type);
            t.SetCG_NumPrinc(type == 1 ? "40100000" : "41100000");
            t.SetCT_NumPayeur(payer);
        });
    }
    void Fill(CFCOMPTETAPPL& t, const char* num)
    {
        t.Initialize();
        t.SetCT_Num(num);
        t.SetCT_Intitule(num);
        t.SetCG_NumPrinc("41100000");
    }
    template <class R> std::unique_ptr<R> Read(const char* num)
    {
        auto r = std::make_unique<R>(&db);
        dynamic_cast<const CICT_NUM&>(db.GetIndex(CICT_NUM::INDEX_NUMBER)).ReadEqual(*r, num);
        return r;
    }
    bool Exists(const char* num)
    {
        return dynamic_cast<const CICT_NUM&>(db.GetIndex(CICT_NUM::INDEX_NUMBER)).Exist(num) != 0;
    }
    REFUSAL Delete(const char* num)
    {
        auto t = Read<CFCOMPTETAPPL>(num);
        return RefusalOf([&] { t->Delete(); });
    }
};

TEST_F(CompteT, ANewAccountMayBeItsOwnPayerButNoOtherMissingOne)
{
    CFCOMPTETAPPL own(&db);
    Fill(own, "CLIENT1");
    own.SetCT_NumPayeur("CLIENT1");
    EXPECT_EQ(RefusalOf([&] { own.Write(); }), REFUSAL());

    CFCOMPTETAPPL other(&db);
    Fill(other, "CLIENT2");
    other.SetCT_NumPayeur("ABSENT");
    EXPECT_EQ(RefusalOf([&] { other.Write(); }), Msg(27752, "Le compte tiers payeur ABSENT n'existe pas !"));
    EXPECT_FALSE(Exists("CLIENT2"));

    CFCOMPTETAPPL noAccount(&db);
    Fill(noAccount, "CLIENT3");
    noAccount.SetCG_NumPrinc("99900000");
    EXPECT_EQ(
        RefusalOf([&] { noAccount.Write(); }),
        Msg(27793, "Le compte général principal 99900000 n'existe pas ou n'est pas un compte de détail !"));
}

struct REFERENCE {
    const char* num;
    short type;
    std::function<void(CompteT&)> seed;
    short code;
    const char* text;
};

TEST_F(CompteT, AnAccountStillNamedInTheAccountingBaseStays)
{
    const REFERENCE refs[] = {
        {"PAYEUR", 0,
         [](CompteT& t) {
             Seed<CFCOMPTET>(t.Cpta(),
                             [](CFCOMPTET& r) { r.SetCT_Num("PAYE"), r.SetCT_NumPayeur("PAYEUR"); });
         },
         27755, "Le compte tiers PAYEUR est le tiers payeur d'un autre compte !"},
        {"ECRIT", 0,
         [](CompteT& t) {
             Seed<CFECRITUREC>(t.Cpta(), [](CFECRITUREC& r) { r.SetCT_Num("ECRIT"), r.SetEC_Jour(2); });
         },
         27759, "Le compte tiers ECRIT est utilisé par des écritures !"},
        {"BANQ", 0,
         [](CompteT& t) {
             Seed<CFBANQUET>(t.Cpta(), [](CFBANQUET& r) { r.SetCT_Num("BANQ"), r.SetBT_Num(1); });
         },
         27761, "Le compte tiers BANQ a des banques !"},
        {"LIEN", 0,
         [](CompteT& t) {
             Seed<CFCOMPTETG>(t.Cpta(), [](CFCOMPTETG& r) { r.SetCT_Num("LIEN"), r.SetCG_Num("41110000"); });
         },
         27763, "Le compte tiers LIEN a des comptes généraux rattachés !"},
        {"REGT", 0,
         [](CompteT& t) {
             Seed<CFREGTAXE>(t.Cpta(), [](CFREGTAXE& r) { r.SetEC_No(1), r.SetCT_Num("REGT"); });
         },
         27760, "Le compte tiers REGT est utilisé par le registre des taxes !"},
        {"ECHE", 0,
         [](CompteT& t) {
             Seed<CFREGLEMENTT>(t.Cpta(), [](CFREGLEMENTT& r) { r.SetCT_Num("ECHE"), r.SetN_Reglement(1); });
         },
         27762, "Le compte tiers ECHE a des conditions de règlement !"},
        {"LIVR", 0,
         [](CompteT& t) {
             Seed<CFLIVRAISON>(
                 t.Cpta(), [](CFLIVRAISON& r) { r.SetLI_No(1), r.SetCT_Num("LIVR"), r.SetLI_Intitule("L"); });
         },
         27764, "Le compte tiers LIVR a des lieux de livraison !"},
        {"CONT", 0,
         [](CompteT& t) {
             Seed<CFCONTACTT>(t.Cpta(), [](CFCONTACTT& r) { r.SetCT_Num("CONT"), r.SetCT_Nom("Nom"); });
         },
         27765, "Le compte tiers CONT a des contacts !"},
        {"MEDIA", 0,
         [](CompteT& t) {
             Seed<CFCOMPTETMEDIA>(t.Cpta(),
                                  [](CFCOMPTETMEDIA& r) { r.SetCT_Num("MEDIA"), r.SetME_Fichier("a.txt"); });
         },
         27766, "Le compte tiers MEDIA a des fichiers liés !"},
        {"MODL", 0,
         [](CompteT& t) {
             Seed<CFCOMPTETMODELE>(t.Cpta(),
                                   [](CFCOMPTETMODELE& r) { r.SetCT_Num("MODL"), r.SetCM_Modele("m"); });
         },
         28954, "Le compte tiers MODL a des modèles de documents !"},
        {"FINA", 0,
         [](CompteT& t) {
             Seed<CFEFINANCIER>(t.Cpta(),
                                [](CFEFINANCIER& r) { r.SetFI_No(1), r.SetEF_No(1), r.SetCT_Num("FINA"); });
         },
         28918, "Le compte tiers FINA est utilisé par un journal financier !"},
    };
    for (const REFERENCE& r : refs) {
        SeedThirdParty(r.num, r.type);
        r.seed(*this);
        EXPECT_EQ(Delete(r.num), Msg(r.code, r.text)) << r.num;
        EXPECT_TRUE(Exists(r.num)) << r.num;
    }
    // Its own payer and no other's: it goes.
    SeedThirdParty("SEUL", 0, "SEUL");
    EXPECT_EQ(Delete("SEUL"), REFUSAL());
    EXPECT_FALSE(Exists("SEUL"));
}

TEST_F(CompteT, TheCommercialReferencesCountOnlyWhileLinkedAndByKind)
{
    LinkCial();
    auto document = [](short domain, const char* num) {
        return [domain, num](CompteT& t) {
            Seed<CIAL::CFDOCENTETE>(t.Cial(), [=](CIAL::CFDOCENTETE& d) {
                d.SetDO_Domaine(domain), d.SetDO_Piece(num), d.SetDO_Tiers(num);
            });
        };
    };
    auto subscription = [](short kind, const char* num) {
        return [kind, num](CompteT& t) {
            Seed<CIAL::CFABONNEMENT>(t.Cial(), [=](CIAL::CFABONNEMENT& a) {
                a.SetAB_No(kind + 1), a.SetAB_TypeTiers(kind), a.SetCT_Num(num);
            });
        };
    };
    const REFERENCE refs[] = {
        {"VENTE", 0, document(0, "VENTE"), 27756,
         "Le compte tiers VENTE est utilisé par un document commercial !"},
        {"INTERNE", 0, document(4, "INTERNE"), 0, ""},
        {"ACHAT", 1, document(1, "ACHAT"), 27756,
         "Le compte tiers ACHAT est utilisé par un document commercial !"},
        {"TICKET", 0, document(3, "TICKET"), 27756,
         "Le compte tiers TICKET est utilisé par un document commercial !"},
        {"STOCK", 0, document(2, "STOCK"), 0, ""},
        {"PAYDOC", 0,
         [](CompteT& t) {
             Seed<CIAL::CFDOCENTETE>(
                 t.Cial(), [](CIAL::CFDOCENTETE& d) { d.SetDO_Piece("P1"), d.SetCT_NumPayeur("PAYDOC"); });
         },
         27756, "Le compte tiers PAYDOC est utilisé par un document commercial !"},
        {"TARIF", 0,
         [](CompteT& t) {
             Seed<CIAL::CFTARIFSELECT>(t.Cial(), [](CIAL::CFTARIFSELECT& r) {
                 r.SetTS_Interes(3), r.SetTS_Ref("TARIF"), r.SetTF_No(1);
             });
         },
         27757, "Le compte tiers TARIF est utilisé par une sélection de tarifs !"},
        {"ARTF", 1,
         [](CompteT& t) {
             Seed<CIAL::CFARTFOURNISS>(
                 t.Cial(), [](CIAL::CFARTFOURNISS& r) { r.SetAR_Ref("A1"), r.SetCT_Num("ARTF"); });
         },
         27769, "Le compte tiers ARTF est fournisseur d'un article !"},
        {"FAMF", 1,
         [](CompteT& t) {
             Seed<CIAL::CFFAMFOURNISS>(
                 t.Cial(), [](CIAL::CFFAMFOURNISS& r) { r.SetFA_CodeFamille("F1"), r.SetCT_Num("FAMF"); });
         },
         27767, "Le compte tiers FAMF est fournisseur d'une famille !"},
        {"AGENF", 1,
         [](CompteT& t) {
             Seed<CIAL::CFAGENDA>(t.Cial(),
                                  [](CIAL::CFAGENDA& r) { r.SetAG_Domaine(2), r.SetAG_Interes("AGENF"); });
         },
         27758, "Le compte tiers AGENF est utilisé par l'agenda !"},
        {"AGENC", 0,
         [](CompteT& t) {
             Seed<CIAL::CFAGENDA>(t.Cial(),
                                  [](CIAL::CFAGENDA& r) { r.SetAG_Domaine(1), r.SetAG_Interes("AGENC"); });
         },
         27758, "Le compte tiers AGENC est utilisé par l'agenda !"},
        {"AGENX", 0,
         [](CompteT& t) {
             Seed<CIAL::CFAGENDA>(t.Cial(),
                                  [](CIAL::CFAGENDA& r) { r.SetAG_Domaine(2), r.SetAG_Interes("AGENX"); });
         },
         0, ""},
        {"ARTC", 0,
         [](CompteT& t) {
             Seed<CIAL::CFARTCLIENT>(t.Cial(),
                                     [](CIAL::CFARTCLIENT& r) { r.SetAR_Ref("A1"), r.SetCT_Num("ARTC"); });
         },
         27770, "Le compte tiers ARTC a des références client d'articles !"},
        {"FAMC", 0,
         [](CompteT& t) {
             Seed<CIAL::CFFAMCLIENT>(
                 t.Cial(), [](CIAL::CFFAMCLIENT& r) { r.SetFA_CodeFamille("F1"), r.SetCT_Num("FAMC"); });
         },
         27768, "Le compte tiers FAMC est client d'une famille !"},
        {"REGP", 0,
         [](CompteT& t) {
             Seed<CIAL::CFCREGLEMENT>(
                 t.Cial(), [](CIAL::CFCREGLEMENT& r) { r.SetRG_No(1), r.SetCT_NumPayeur("REGP"); });
         },
         27771, "Le compte tiers REGP est utilisé par un règlement commercial !"},
        {"REGO", 0,
         [](CompteT& t) {
             Seed<CIAL::CFCREGLEMENT>(
                 t.Cial(), [](CIAL::CFCREGLEMENT& r) { r.SetRG_No(2), r.SetCT_NumPayeurOrig("REGO"); });
         },
         27771, "Le compte tiers REGO est utilisé par un règlement commercial !"},
        {"ABOE", 0,
         [](CompteT& t) {
             Seed<CIAL::CFABOENTETE>(t.Cial(),
                                     [](CIAL::CFABOENTETE& r) { r.SetAB_No(9), r.SetCT_NumPayeur("ABOE"); });
         },
         27773, "Le compte tiers ABOE est le payeur d'un document d'abonnement !"},
        {"TICK", 0,
         [](CompteT& t) {
             Seed<CIAL::CFTICKETARCHIVE>(
                 t.Cial(), [](CIAL::CFTICKETARCHIVE& r) { r.SetTA_Piece("T1"), r.SetCT_Num("TICK"); });
         },
         27775, "Le compte tiers TICK est utilisé par un ticket archivé !"},
        {"ATTE", 0,
         [](CompteT& t) {
             Seed<CIAL::CFCDEATTENTETE>(
                 t.Cial(), [](CIAL::CFCDEATTENTETE& r) { r.SetCE_Piece("C1"), r.SetCT_Num("ATTE"); });
         },
         27776, "Le compte tiers ATTE est utilisé par une commande en attente !"},
        {"CAIS", 0,
         [](CompteT& t) {
             Seed<CIAL::CFCAISSE>(t.Cial(), [](CIAL::CFCAISSE& r) { r.SetCA_No(1), r.SetCT_Num("CAIS"); });
         },
         27774, "Le compte tiers CAIS est utilisé par une caisse !"},
        {"COMPTOIR", 0,
         [](CompteT& t) {
             auto& prefs =
                 dynamic_cast<CIAL::CPPREFERENCES&>(t.Cial().GetVrac(CIAL::CPPREFERENCES::VRAC_NUMBER));
             prefs.CIAL::CPPREFERENCES::SetCT_Num("COMPTOIR");
             prefs.Write();
         },
         27796, "Le compte tiers COMPTOIR est le client du comptoir !"},
        {"FOURN", 1, subscription(1, "FOURN"), 27772, "Le compte tiers FOURN a des abonnements !"},
        {"CLIABO", 0, subscription(0, "CLIABO"), 27772, "Le compte tiers CLIABO a des abonnements !"},
    };
    for (const REFERENCE& r : refs) {
        SeedThirdParty(r.num, r.type);
        r.seed(*this);
        EXPECT_EQ(Delete(r.num), r.code ? Msg(r.code, r.text) : REFUSAL()) << r.num;
        EXPECT_EQ(Exists(r.num), r.code != 0) << r.num;
    }
    db.DetachCialBase();
    EXPECT_EQ(Delete("VENTE"), REFUSAL());
    EXPECT_EQ(Delete("FOURN"), REFUSAL());
}

TEST_F(CompteT, BankDetailsFollowTheirStructureAndKey)
{
    SeedThirdParty("BANQ");
    struct CASE {
        const char* what;
        short structure;
        const char* bank;
        const char* branch;
        const char* account;
        const char* key;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"national details with their key", 0, "30002", "00550", "0000157845Z", "02", REFUSAL()},
        {"national details with a wrong key", 0, "30002", "00550", "0000157845Z", "03", Coher()},
        {"national details without key", 0, "30002", "00550", "0000157845Z", "", REFUSAL()},
        {"national details without branch", 0, "30002", "", "0000157845Z", "", Coher()},
        {"an IBAN", 3, "", "", "FR1420041010050500013M02606", "", REFUSAL()},
        {"an IBAN with wrong check digits", 3, "", "", "FR1520041010050500013M02606", "", Coher()},
        {"structure 2 with a branch", 2, "", "00550", "123456", "", Coher()},
    };
    short n = 0;
    for (const CASE& c : cases) {
        const uint32_t before = Count(db, CFBANQUET::FILE_NUMBER);
        CFBANQUETAPPL b(&db);
        b.Initialize();
        b.SetCT_Num("BANQ");
        b.SetBT_Num(++n);
        b.SetBT_Intitule("Banque");
        b.SetBT_Struct(c.structure);
        b.SetBT_Banque(c.bank);
        b.SetBT_Guichet(c.branch);
        b.SetBT_Compte(c.account);
        b.SetBT_Cle(c.key);
        EXPECT_EQ(RefusalOf([&] { b.Write(); }), c.raised) << c.what;
        EXPECT_EQ(Count(db, CFBANQUET::FILE_NUMBER), before + (c.raised.code ? 0 : 1)) << c.what;
    }
    CFBANQUETAPPL b(&db);
    EXPECT_EQ(RefusalOf([&] { b.SetBT_Num(0); }), Coher(-2621, CFBANQUET::Id::BT_Num));
    CFCOMPTETAPPL t(&db);
    EXPECT_EQ(RefusalOf([&] { t.SetBT_Num(0); }), REFUSAL());
}

TEST_F(CompteT, PaymentDaysAreSortedUpToTheFirstZeroAndNeverRepeat)
{
    SeedThirdParty("REGL");
    struct CASE {
        short days[6];
        short stored[6];
        REFUSAL raised;
    };
    const CASE cases[] = {
        {{15, 5, 0, 5, 0, 0}, {5, 15, 0, 5, 0, 0}, REFUSAL()},
        {{31, 10, 20, 0, 0, 0}, {10, 20, 31, 0, 0, 0}, REFUSAL()},
        {{15, 5, 5, 0, 0, 0}, {}, Coher()},
    };
    short n = 0;
    for (const CASE& c : cases) {
        CFREGLEMENTTAPPL r(&db);
        r.Initialize();
        r.SetCT_Num("REGL");
        r.SetRT_NbJour(++n);
        r.SetRT_TRepart(1);
        for (short i = 0; i < 6; ++i) r.SetRT_JourTb(i, c.days[i]);
        EXPECT_EQ(RefusalOf([&] { r.Write(); }), c.raised) << n;
        if (c.raised.code) continue;
        for (short i = 0; i < 6; ++i) EXPECT_EQ(r.GetRT_JourTb(i), c.stored[i]) << n << " day " << i;
    }
}

TEST_F(CompteT, AnAccountHasOnePrincipalAddressAndAUsedAddressStaysWhileLinked)
{
    SeedThirdParty("LIVR");
    auto address = [&](long no, short principal) {
        auto l = std::make_unique<CFLIVRAISONAPPL>(&db);
        l->Initialize();
        l->SetLI_No(no);
        l->SetCT_Num("LIVR");
        char name[8];
        wsprintfA(name, "L%ld", no);
        l->SetLI_Intitule(name);
        l->SetLI_Principal(principal);
        return l;
    };
    auto first = address(1, 1);
    EXPECT_EQ(RefusalOf([&] { first->Write(); }), REFUSAL());
    auto second = address(2, 1);
    const REFUSAL twice = Msg(27783, "Le compte tiers LIVR a déjà un lieu de livraison principal !");
    EXPECT_EQ(RefusalOf([&] { second->Write(); }), twice);
    auto other = address(3, 0);
    EXPECT_EQ(RefusalOf([&] { other->Write(); }), REFUSAL());
    other->SetLI_Principal(1);
    EXPECT_EQ(RefusalOf([&] { other->Update(); }), twice);
    EXPECT_EQ(Count(db, CFLIVRAISON::FILE_NUMBER), 2u);

    LinkCial();
    Seed<CIAL::CFDOCENTETE>(cial, [](CIAL::CFDOCENTETE& d) { d.SetDO_Piece("BL1"), d.SetLI_No(3); });
    auto used = address(3, 0);
    dynamic_cast<const CILI_INT&>(db.GetIndex(CILI_INT::INDEX_NUMBER)).ReadEqual(*used, "LIVR", "L3");
    EXPECT_EQ(RefusalOf([&] { used->Delete(); }),
              Msg(27784, "Le lieu de livraison 3 est utilisé par un document commercial !"));
    EXPECT_EQ(Count(db, CFLIVRAISON::FILE_NUMBER), 2u);
    db.DetachCialBase();
    EXPECT_EQ(RefusalOf([&] { used->Delete(); }), REFUSAL());
    EXPECT_EQ(Count(db, CFLIVRAISON::FILE_NUMBER), 1u);
}

TEST_F(CompteT, ThePrincipalAccountsLinkGoesLastWhereverTheOthersSort)
{
    // The principal account is 41100000; 40100000 sorts before it and
    // 41110000 after it.
    struct CASE {
        const char* owner;
        std::vector<const char*> others;
    };
    const CASE cases[] = {{"SEUL", {}}, {"APRES", {"41110000"}}, {"AVANT", {"40100000"}}};
    for (const CASE& c : cases) {
        SeedThirdParty(c.owner);
        for (const char* cg : {"41100000"})
            Seed<CFCOMPTETG>(db, [&](CFCOMPTETG& l) { l.SetCT_Num(c.owner), l.SetCG_Num(cg); });
        for (const char* cg : c.others)
            Seed<CFCOMPTETG>(db, [&](CFCOMPTETG& l) { l.SetCT_Num(c.owner), l.SetCG_Num(cg); });
        CFCOMPTETGAPPL link(&db);
        const CICT_CTNUM& links = dynamic_cast<const CICT_CTNUM&>(db.GetIndex(CICT_CTNUM::INDEX_NUMBER));
        links.ReadEqual(link, c.owner, "41100000");
        const REFUSAL raised = RefusalOf([&] { link.Delete(); });
        if (c.others.empty()) {
            EXPECT_EQ(raised, REFUSAL()) << c.owner;
            EXPECT_FALSE(links.Exist(c.owner, "41100000")) << c.owner;
        } else {
            EXPECT_EQ(raised, Msg(27794, (std::string("Le lien du compte général principal du tiers ") +
                                          c.owner + " ne peut être supprimé qu'en dernier !")
                                             .c_str()))
                << c.owner;
            EXPECT_TRUE(links.Exist(c.owner, "41100000")) << c.owner;
            // The other link goes first, then the principal one.
            CFCOMPTETGAPPL other(&db);
            links.ReadEqual(other, c.owner, c.others[0]);
            EXPECT_EQ(RefusalOf([&] { other.Delete(); }), REFUSAL()) << c.owner;
            links.ReadEqual(link, c.owner, "41100000");
            EXPECT_EQ(RefusalOf([&] { link.Delete(); }), REFUSAL()) << c.owner;
        }
    }
}

} // namespace

namespace {

TEST_F(CompteT, SettersRefuseWithTheirFieldAndKeepTheValue)
{
    using Id = CFCOMPTET::Id;
    struct CASE {
        const char* what;
        std::function<void(CFCOMPTETAPPL&)> set;
        REFUSAL raised;
    };
    const CASE cases[] = {
        {"number in lower case", [](CFCOMPTETAPPL& t) { t.SetCT_Num("cli"); }, Coher(-2621, Id::CT_Num)},
        {"type 4", [](CFCOMPTETAPPL& t) { t.SetCT_Type(4); }, Coher(-2621, Id::CT_Type)},
        {"principal account not an account", [](CFCOMPTETAPPL& t) { t.SetCG_NumPrinc("4A1"); },
         Coher(-2621, Id::CG_NumPrinc)},
        {"shortcut of 7", [](CFCOMPTETAPPL& t) { t.SetCT_Raccourci("ABCDEFG"); },
         Coher(-2619, Id::CT_Raccourci)},
        {"registration of 15", [](CFCOMPTETAPPL& t) { t.SetCT_Siret("123456789012345"); },
         Coher(-2619, Id::CT_Siret)},
        {"risk 0", [](CFCOMPTETAPPL& t) { t.SetN_Risque(0); }, Coher(-2621, Id::N_Risque)},
        {"shipping 51", [](CFCOMPTETAPPL& t) { t.SetN_Expedition(51); }, Coher(-2621, Id::N_Expedition)},
        {"regularity with a letter", [](CFCOMPTETAPPL& t) { t.SetCT_SvRegul("1A"); },
         Coher(-2621, Id::CT_SvRegul)},
        {"priority 1000", [](CFCOMPTETAPPL& t) { t.SetCT_PrioriteLivr(1000); },
         Coher(-2621, Id::CT_PrioriteLivr)},
        {"no creation date", [](CFCOMPTETAPPL& t) { t.SetCT_DateCreate(0); }, REFUSAL()},
    };
    for (const CASE& c : cases) {
        CFCOMPTETAPPL t(&db);
        Fill(t, "CLIENT");
        EXPECT_EQ(RefusalOf([&] { c.set(t); }), c.raised) << c.what;
        EXPECT_STREQ(t.GetCT_Num(), "CLIENT") << c.what;
        EXPECT_STREQ(t.GetCG_NumPrinc(), "41100000") << c.what;
        EXPECT_EQ(t.GetN_Risque(), 1) << c.what;
        EXPECT_EQ(t.GetN_Expedition(), 1) << c.what;
        EXPECT_STREQ(t.GetCT_Raccourci(), "") << c.what;
    }
}

TEST_F(CompteT, EveryKindPassesItsDefaultsAndCustomerFieldsStayOnCustomers)
{
    for (short type = 0; type < 4; ++type) {
        CFCOMPTETAPPL t(&db);
        Fill(t, "TIERS");
        t.SetCT_Type(type);
        EXPECT_EQ(RefusalOf([&] { t.ValidFields(); }), REFUSAL()) << type;
        t.CFCOMPTET::SetN_Risque(0);
        EXPECT_EQ(RefusalOf([&] { t.ValidFields(); }), type == 0 ? REFUSAL() : Coher()) << type;
    }
    CFCOMPTETAPPL t(&db);
    Fill(t, "TIERS");
    t.SetCA_Num("SEC1");
    EXPECT_EQ(RefusalOf([&] { t.ValidFields(); }), Coher());
}

TEST_F(CompteT, AnAttachedRecordNeedsItsAccountAndKeepsIt)
{
    SeedThirdParty("BANQ");
    CFBANQUETAPPL missing(&db);
    missing.Initialize();
    missing.SetCT_Num("ABSENT");
    missing.SetBT_Num(1);
    missing.SetBT_Intitule("Banque");
    missing.SetBT_Struct(2);
    missing.SetBT_Compte("123");
    EXPECT_EQ(RefusalOf([&] { missing.Write(); }), Msg(27780, "Le compte tiers ABSENT n'existe pas !"));

    CFBANQUETAPPL b(&db);
    b.Initialize();
    b.SetCT_Num("BANQ");
    b.SetBT_Num(1);
    b.SetBT_Intitule("Banque");
    b.SetBT_Struct(2);
    b.SetBT_Compte("123");
    ASSERT_EQ(RefusalOf([&] { b.Write(); }), REFUSAL());
    b.SetBT_Num(2);
    EXPECT_EQ(RefusalOf([&] { b.Update(); }),
              Msg(27782, "Le numéro d'une banque tiers ne peut pas être modifié !"));

    CFCOMPTETGAPPL link(&db);
    link.SetCT_Num("BANQ");
    link.SetCG_Num("99900000");
    EXPECT_EQ(RefusalOf([&] { link.Write(); }),
              Msg(27701, "Le compte général 99900000 n'existe pas ou n'est pas un compte de détail !"));
    EXPECT_EQ(Count(db, CFCOMPTETG::FILE_NUMBER), 0u);
}

} // namespace
