// A new commercial base: every parameter record written with its class's
// defaults (zeros where the class has none), one administrator with an
// empty password, nothing else; no parameter record can be deleted. The
// values are read back from the base through fresh objects.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_protcial.h"
#include "cial/f_protcial_indexes.h"
#include "cialrules/colstates.h"
#include "cialrules/p_abocliappl.h"
#include "cialrules/p_cmdalivrerappl.h"
#include "cialrules/p_colreglementappl.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/p_comptoirappl.h"
#include "cialrules/p_conveurocialappl.h"
#include "cialrules/p_docaffaireappl.h"
#include "cialrules/p_dossiercialappl.h"
#include "cialrules/p_gammeappl.h"
#include "cialrules/p_interneappl.h"
#include "cialrules/p_interrocaisseappl.h"
#include "cialrules/p_interronomenclappl.h"
#include "cialrules/p_interroressappl.h"
#include "cialrules/p_interrotarappl.h"
#include "cialrules/p_interrotarnomenclappl.h"
#include "cialrules/p_orgaachappl.h"
#include "cialrules/p_orgastoappl.h"
#include "cialrules/p_orgatiersappl.h"
#include "cialrules/p_orgavenappl.h"
#include "cialrules/p_parametrecialappl.h"
#include "cialrules/p_parametrelivrappl.h"
#include "cialrules/p_preferencesappl.h"
#include "cialrules/p_produitappl.h"
#include "cialrules/p_reapproappl.h"
#include "cialrules/p_soucheappl.h"
#include "gxtk/text/numformat.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

class NewBase : public NEWCIALBASE {
protected:
    static bool AllZero(const VodexObjet::CVXVRAC& v)
    {
        auto p = static_cast<const unsigned char*>(v.GetImage());
        for (unsigned i = 0; i < v.GetImageSize(); ++i)
            if (p[i]) return false;
        return true;
    }
};

TEST_F(NewBase, EveryParameterRecordIsWrittenAndThoseWithoutDefaultsAreZeros)
{
    ASSERT_EQ(db.GetNbVrac(), 57);
    for (short n = 0; n < 57; ++n) EXPECT_NE(db.GetVrac(n).Exist(), 0) << n;
    // Parameter records whose classes give no defaults.
    for (short n : {2, 3, 4, 5, 6, 7, 14, 15, 16, 18, 19, 21, 35, 38, 39}) {
        std::unique_ptr<VodexObjet::CVXVRAC> v(db.CreateVrac(n));
        v->Read();
        EXPECT_TRUE(AllZero(*v)) << n;
    }
}

TEST_F(NewBase, HasOneAdministratorWithAnEmptyPasswordAndNoOtherRecord)
{
    ASSERT_EQ(db.GetFile(43).GetNbElem(), 1u);
    CIAL::CFPROTCIAL user(&db);
    user.First(db.GetIndex(CIAL::CIPRCIAL_NOM::INDEX_NUMBER));
    EXPECT_STREQ(user.GetPR_Nom(), "<Administrateur>");
    EXPECT_STREQ(user.GetPR_Pwd(), "");
    for (short f = 0; f < db.GetNbFile(); ++f)
        if (f != 43) {
            EXPECT_EQ(db.GetFile(f).GetNbElem(), 0u) << "file " << f;
        }
}

TEST_F(NewBase, NoParameterRecordCanBeDeleted)
{
    for (short n = 0; n < 57; ++n) {
        RAISED r = RaisedBy([&] { db.GetVrac(n).Delete(); });
        EXPECT_EQ(r.code, GXCore::VXERR_COHER) << n;
        EXPECT_EQ(r.field, 0) << n;
        EXPECT_NE(db.GetVrac(n).Exist(), 0) << n;
    }
}

TEST_F(NewBase, CompanyAndGeneralParametersHaveTheirDefaults)
{
    auto dossier = Stored<CPDOSSIERCIALAPPL>();
    EXPECT_EQ(dossier->GetN_DeviseCompte(), 1);
    EXPECT_EQ(dossier->GetN_DeviseEquival(), 0);
    EXPECT_STREQ(dossier->GetD_FormatQte(), NumStdPicture(8));
    EXPECT_STREQ(dossier->GetD_FormatPrix(), NumStdPicture(50));

    auto param = Stored<CPPARAMETRECIALAPPL>();
    EXPECT_EQ(param->GetP_Echeances(), 3);
    EXPECT_EQ(param->GetP_Piece(0), 0);
    EXPECT_EQ(param->GetP_Piece(1), 1);
    EXPECT_EQ(param->GetP_RefEcrReg(), 1);
    EXPECT_EQ(param->GetP_MvtCaisse(), 1);
    EXPECT_EQ(param->GetP_Quantite(), 0);

    EXPECT_TRUE(AllZero(*Stored<CPCONVEUROCIALAPPL>()));
}

TEST_F(NewBase, DocumentRecordsHaveEverySlotValidatedAndTheirColumnDefaults)
{
    auto ven = Stored<CPORGAVENAPPL>();
    auto ach = Stored<CPORGAACHAPPL>();
    auto sto = Stored<CPORGASTOAPPL>();
    for (short s = 0; s < 10; ++s) {
        EXPECT_EQ(ven->GetD_Valide(s), 1);
        EXPECT_EQ(ach->GetD_Valide(s), 1);
        for (short c = 0; c < 117; ++c) {
            EXPECT_EQ(ven->GetD_Coche(s, c), OrgaVenDefaultState(s, c));
            EXPECT_EQ(ach->GetD_Coche(s, c), OrgaAchDefaultState(s, c));
        }
    }
    for (short s = 0; s < 7; ++s) EXPECT_EQ(sto->GetD_Valide(s), 1);
    // Credit notes do not offer column 36, the other sales slots hide it.
    EXPECT_EQ(ven->GetD_Coche(5, 36), 2);
    for (short s = 0; s < 5; ++s) EXPECT_EQ(ven->GetD_Coche(s, 36), 4);
    EXPECT_EQ(ven->GetD_Coche(0, 0), 3);
    EXPECT_EQ(ven->GetD_Coche(0, 53), 0);
    EXPECT_EQ(sto->GetD_Coche(2, 24), 3);
    EXPECT_EQ(sto->GetD_Coche(0, 24), 4);
    EXPECT_EQ(ven->GetD_Defaut(0), 0);
}

TEST_F(NewBase, ListRecordsHaveTheirColumnDefaults)
{
    auto reappro = Stored<CPREAPPROAPPL>();
    for (short i = 15; i < 20; ++i) EXPECT_EQ(reappro->GetC_Reappro(i), 4) << i;
    EXPECT_EQ(reappro->GetC_Reappro(20), 0);
    EXPECT_EQ(reappro->GetC_Reappro(21), 0);
    EXPECT_EQ(reappro->GetC_Reappro(7), 1);

    auto tiers = Stored<CPORGATIERSAPPL>();
    for (short i = 59; i < 123; ++i) EXPECT_EQ(tiers->GetC_OrgaTiers(i), 0) << i;
    EXPECT_EQ(tiers->GetC_OrgaTiers(6), 3);
    EXPECT_EQ(tiers->GetC_OrgaTiers(12), 2);

    auto tar = Stored<CPINTERROTARAPPL>();
    auto tarNomencl = Stored<CPINTERROTARNOMENCLAPPL>();
    EXPECT_EQ(std::memcmp(tar->GetImage(), tarNomencl->GetImage(), tar->GetImageSize()), 0);
    EXPECT_EQ(tar->GetC_InterroTar(2), 4);

    auto caisse = Stored<CPINTERROCAISSEAPPL>();
    EXPECT_EQ(caisse->GetIC_ListeMvt(10), 3);
    EXPECT_EQ(caisse->GetIC_ListeDoc(8), 3);
    EXPECT_EQ(caisse->GetIC_ListeLigne(28), 3);
    EXPECT_EQ(caisse->GetIC_ListeTicket(7), 3);
    EXPECT_EQ(caisse->GetIC_ListeTicket(8), 4);

    auto regl = Stored<CPCOLREGLEMENTAPPL>();
    EXPECT_EQ(regl->GetCR_ColReglement(19), 3);
    EXPECT_EQ(regl->GetCR_NumPiece(0), 0);
    EXPECT_STREQ(regl->GetCR_Numero(0), "");
    EXPECT_EQ(Stored<CPABOCLIAPPL>()->GetC_AboCli(46), 2);
}

TEST_F(NewBase, EnumeratedListsNumberingAndPreferencesHaveTheirDefaults)
{
    auto produit = Stored<CPPRODUITAPPL>();
    for (short i = 0; i < 10; ++i) EXPECT_EQ(produit->GetCP_Stock(i), 1);
    EXPECT_TRUE(AllZero(*Stored<CPGAMMEAPPL>()));
    EXPECT_EQ(GetNbCatTarif(), 32);

    auto souche = Stored<CPSOUCHEAPPL>();
    for (short i = 0; i < GetNbSouches(); ++i) {
        EXPECT_EQ(souche->GetS_Vente_S_Valide(i), i == 0 ? 1 : 0);
        EXPECT_EQ(souche->GetS_Achat_S_Valide(i), i == 0 ? 1 : 0);
        EXPECT_EQ(souche->GetS_Interne_S_Valide(i), i == 0 ? 1 : 0);
    }

    auto pref = Stored<CPPREFERENCESAPPL>();
    EXPECT_EQ(pref->GetPR_DelaiPreAlert(), 1);
    EXPECT_EQ(pref->GetPR_Confirmation(), 1);
    EXPECT_EQ(pref->GetPR_UnitePoids(), 2);
    EXPECT_EQ(pref->GetN_Reglement(), 1);
    EXPECT_EQ(pref->GetPR_Poids(), 0);
}

TEST_F(NewBase, CounterSaleScreensAreTenUnnamedModelZeroScreens)
{
    auto comptoir = Stored<CPCOMPTOIRAPPL>();
    for (short i = 0; i < 10; ++i) {
        EXPECT_STREQ(comptoir->GetC_Intitule(i), "");
        EXPECT_EQ(comptoir->GetC_Modele(i), 0);
        for (short j = 0; j < 35; ++j) {
            EXPECT_EQ(comptoir->GetC_Affiche(i, j), ComptoirAfficheDefault(0, j));
            EXPECT_STREQ(comptoir->GetC_BtnTexte(i, j), "");
            EXPECT_EQ(comptoir->GetC_BtnFonction(i, j), 0);
        }
        for (short j = 0; j < 91; ++j) EXPECT_EQ(comptoir->GetC_Colonne(i, j), ComptoirColonneDefault(0, j));
    }
    EXPECT_EQ(comptoir->GetC_Affiche(0, 1), 3);
    EXPECT_EQ(comptoir->GetC_Affiche(0, 0), 2);
    EXPECT_EQ(comptoir->GetC_Affiche(0, 3), 4);
    EXPECT_EQ(comptoir->GetC_Colonne(0, 22), 1);
    EXPECT_EQ(comptoir->GetC_Colonne(0, 27), 0);
}

TEST_F(NewBase, WebShopSettingsHaveTheirDefaults)
{
    auto c = Stored<CPCOMMUNICATIONAPPL>();
    EXPECT_EQ(c->GetN_CatTarif(), 1);
    EXPECT_EQ(c->GetN_CatCompta(), 1);
    EXPECT_EQ(c->GetN_Condition(), 1);
    EXPECT_EQ(c->GetN_Expedition(), 1);
    EXPECT_EQ(c->GetN_Period(), 1);
    EXPECT_EQ(c->GetCO_Statut(), 2);
    EXPECT_EQ(c->GetCO_Regime(), 21);
    EXPECT_EQ(c->GetCO_Transaction(), 11);
    EXPECT_EQ(c->GetCO_NbFacture(), 1);
    EXPECT_EQ(c->GetCO_Colisage(), 1);
    EXPECT_EQ(c->GetCO_TypeColis(), 1);
    EXPECT_EQ(c->GetCO_SoucheSite(), 0);
    EXPECT_EQ(c->GetDE_No(), 0);
}

TEST_F(NewBase, DeliveryLayoutsInternalDocumentsAndPreparationHaveTheirDefaults)
{
    auto ress = Stored<CPINTERRORESSAPPL>();
    for (short i = 0; i < 8; ++i) EXPECT_EQ(ress->GetC_InterroRess(i), 3);
    auto nomencl = Stored<CPINTERRONOMENCLAPPL>();
    for (short i = 59; i < 123; ++i) EXPECT_EQ(nomencl->GetC_InterroNomencl(i), 0) << i;
    EXPECT_EQ(Stored<CPDOCAFFAIREAPPL>()->GetC_DocAffaire(14), 2);
    EXPECT_EQ(Stored<CPCMDALIVRERAPPL>()->GetC_CmdAlivrer(38), 3);

    auto interne = Stored<CPINTERNEAPPL>();
    EXPECT_STREQ(interne->GetD_Intitule(0), "Entr\xe9"
                                            "e en stock");
    EXPECT_EQ(interne->GetD_MvtStock(0), 1);
    EXPECT_EQ(interne->GetD_MvtStock(3), 4);
    EXPECT_EQ(interne->GetD_Coche(0, 8), 4); // entry movement: column 8 offered
    EXPECT_EQ(interne->GetD_Coche(0, 28), 3);
    // The fifth kind: no title, no movement, validated, column 8 not offered.
    EXPECT_STREQ(interne->GetD_Intitule(4), "");
    EXPECT_EQ(interne->GetD_MvtStock(4), 0);
    EXPECT_EQ(interne->GetD_Valide(4), 1);
    EXPECT_EQ(interne->GetD_Coche(4, 8), 2);
    EXPECT_EQ(interne->GetD_Coche(4, 53), 0);

    auto livr = Stored<CPPARAMETRELIVRAPPL>();
    EXPECT_EQ(livr->GetPL_Reliquat(), 1);
    EXPECT_EQ(livr->GetPL_Priorite1(), 0);
    EXPECT_EQ(livr->GetPL_Priorite2(), 1);
    EXPECT_EQ(livr->GetPL_Priorite3(), 2);
    EXPECT_EQ(livr->GetPL_Statut(), 0);
}

} // namespace
