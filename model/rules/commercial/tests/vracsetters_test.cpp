// The setters of the commercial parameter records: each accepts at its
// bounds and refuses past them in the form its record gives, and a refused
// value leaves the whole record as it was.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cialrules/p_arrondiappl.h"
#include "cialrules/p_cattarifappl.h"
#include "cialrules/p_cmdalivrerappl.h"
#include "cialrules/p_colreglementappl.h"
#include "cialrules/p_communicationappl.h"
#include "cialrules/p_comptoirappl.h"
#include "cialrules/p_dossiercialappl.h"
#include "cialrules/p_expeditionappl.h"
#include "cialrules/p_interneappl.h"
#include "cialrules/p_interrotarnomenclappl.h"
#include "cialrules/p_orgastoappl.h"
#include "cialrules/p_orgatiersappl.h"
#include "cialrules/p_orgavenappl.h"
#include "cialrules/p_parametrecialappl.h"
#include "cialrules/p_parametrelivrappl.h"
#include "cialrules/p_preferencesappl.h"
#include "cialrules/p_reapproappl.h"
#include "cialrules/p_scdreglementappl.h"
#include "cialrules/p_soucheappl.h"
#include "cialrules/p_uniteappl.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

// How a setter answers: accepted, or refused with -2621 on the field with
// the table's text (FIELDMSG), without it (FIELD), with the text and no
// field (PLAIN), or with the record layer's -2619 on the field (LENGTH).
enum ANSWER { OK, FIELDMSG, FIELD, PLAIN, LENGTH };

struct CASE {
    const char* what;
    short vrac;
    std::function<void(VodexObjet::CVXVRAC&)> set;
    ANSWER answer;
    unsigned short field;
};

template <class T> std::function<void(VodexObjet::CVXVRAC&)> On(std::function<void(T&)> f)
{
    return [f](VodexObjet::CVXVRAC& v) { f(dynamic_cast<T&>(v)); };
}

std::string Text(size_t n)
{
    return std::string(n, 'A');
}

class Setters : public NEWCIALBASE {
protected:
    void Run(const std::vector<CASE>& cases)
    {
        for (const CASE& c : cases) {
            VodexObjet::CVXVRAC& v = db.GetVrac(c.vrac);
            auto image = static_cast<const unsigned char*>(v.GetImage());
            std::vector<unsigned char> before(image, image + v.GetImageSize());
            RAISED r = RaisedBy([&] { c.set(v); });
            std::vector<unsigned char> after(image, image + v.GetImageSize());
            switch (c.answer) {
            case OK:
                EXPECT_EQ(r.code, 0) << c.what;
                continue;
            case FIELDMSG:
            case FIELD:
                EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " field " << r.field;
                EXPECT_EQ(r.text.empty(), c.answer == FIELD) << c.what;
                break;
            case PLAIN:
                EXPECT_EQ(r.code, GXCore::VXERR_COHER) << c.what;
                EXPECT_EQ(r.field, 0) << c.what;
                EXPECT_FALSE(r.text.empty()) << c.what;
                break;
            case LENGTH:
                EXPECT_EQ(r.code, GXCore::VXERR_COHERLENGTH) << c.what;
                EXPECT_EQ(r.field, c.field) << c.what;
                break;
            }
            EXPECT_EQ(before, after) << c.what << ": a refused value changed the record";
        }
    }
};

TEST_F(Setters, CompanyAndGeneralParameters)
{
    using D = CPDOSSIERCIALAPPL;
    using P = CPPARAMETRECIALAPPL;
    Run({
        {"devise compte 0", 0, On<D>([](D& r) { r.SetN_DeviseCompte(0); }), FIELDMSG, D::Id::N_DeviseCompte},
        {"devise compte 32", 0, On<D>([](D& r) { r.SetN_DeviseCompte(32); }), OK, 0},
        {"devise equival 0", 0, On<D>([](D& r) { r.SetN_DeviseEquival(0); }), OK, 0},
        {"devise equival 33", 0, On<D>([](D& r) { r.SetN_DeviseEquival(33); }), FIELDMSG,
         D::Id::N_DeviseEquival},
        {"raison 35", 0, On<D>([](D& r) { r.SetD_RaisonS(Text(35).c_str()); }), OK, 0},
        {"raison 36", 0, On<D>([](D& r) { r.SetD_RaisonS(Text(36).c_str()); }), FIELDMSG, D::Id::D_RaisonS},
        {"format qte 31", 0, On<D>([](D& r) { r.SetD_FormatQte(Text(31).c_str()); }), OK, 0},
        {"format qte 32", 0, On<D>([](D& r) { r.SetD_FormatQte(Text(32).c_str()); }), FIELDMSG,
         D::Id::D_FormatQte},
        {"chp anal 11", 1, On<P>([](P& r) { r.SetP_ChpAnal(11); }), OK, 0},
        {"chp anal 12", 1, On<P>([](P& r) { r.SetP_ChpAnal(12); }), FIELDMSG, P::Id::P_ChpAnal},
        {"chp anal -1", 1, On<P>([](P& r) { r.SetP_ChpAnal(-1); }), FIELDMSG, P::Id::P_ChpAnal},
        {"report achat 11", 1, On<P>([](P& r) { r.SetP_ReportAchat(11); }), FIELDMSG, P::Id::P_ReportAchat},
        {"journal 7", 1, On<P>([](P& r) { r.SetP_Journal(3, "VENTES1"); }), FIELDMSG, P::Id::P_Journal},
        {"piece 2", 1, On<P>([](P& r) { r.SetP_Piece(0, 2); }), FIELDMSG, P::Id::P_Piece},
        {"ecart conv 7", 1, On<P>([](P& r) { r.SetP_JournEcartConv("ECARTSX"); }), LENGTH,
         P::Id::P_JournEcartConv},
        {"unicite lot 2", 1, On<P>([](P& r) { r.SetP_UniciteLot(2); }), LENGTH, P::Id::P_UniciteLot},
        {"unicite lot 1", 1, On<P>([](P& r) { r.SetP_UniciteLot(1); }), OK, 0},
        {"ressource empty", 1, On<P>([](P& r) { r.SetP_RefArticleRessource(0, ""); }), OK, 0},
        {"ressource code", 1, On<P>([](P& r) { r.SetP_RefArticleRessource(1, "MO-1/A"); }), OK, 0},
        {"ressource star", 1, On<P>([](P& r) { r.SetP_RefArticleRessource(1, "MO*1"); }), FIELDMSG,
         P::Id::P_RefArticleRessource},
        {"ressource lower", 1, On<P>([](P& r) { r.SetP_RefArticleRessource(1, "Mo1"); }), FIELDMSG,
         P::Id::P_RefArticleRessource},
        {"transfert ifrs 3", 1, On<P>([](P& r) { r.SetP_TransfertIFRS(3); }), FIELDMSG,
         P::Id::P_TransfertIFRS},
    });
}

TEST_F(Setters, ColumnStates)
{
    using V = CPORGAVENAPPL;
    using S = CPORGASTOAPPL;
    using T = CPORGATIERSAPPL;
    using C = CPCOLREGLEMENTAPPL;
    using R = CPREAPPROAPPL;
    using N = CPINTERROTARNOMENCLAPPL;
    using A = CPCMDALIVRERAPPL;
    Run({
        {"coche 5", 8, On<V>([](V& r) { r.SetD_Coche(0, 0, 5); }), FIELDMSG, V::Id::D_Coche},
        {"coche 1", 8, On<V>([](V& r) { r.SetD_Coche(0, 0, 1); }), OK, 0},
        {"defaut 4", 8, On<V>([](V& r) { r.SetD_Defaut(9, 4); }), OK, 0},
        {"defaut 5", 8, On<V>([](V& r) { r.SetD_Defaut(9, 5); }), FIELDMSG, V::Id::D_Defaut},
        {"valide 2", 10, On<S>([](S& r) { r.SetD_Valide(6, 2); }), FIELDMSG, S::Id::D_Valide},
        {"confirme -1", 10, On<S>([](S& r) { r.SetD_Confirme(0, -1); }), FIELDMSG, S::Id::D_Confirme},
        {"orga tiers 60 at 3", 11, On<T>([](T& r) { r.SetC_OrgaTiers(60, 3); }), OK, 0},
        {"orga tiers 5", 11, On<T>([](T& r) { r.SetC_OrgaTiers(0, 5); }), FIELD, T::Id::C_OrgaTiers},
        {"col reglement 5", 34, On<C>([](C& r) { r.SetCR_ColReglement(0, 5); }), FIELDMSG,
         C::Id::CR_ColReglement},
        {"numero 13", 34, On<C>([](C& r) { r.SetCR_Numero(0, "ABCDEFGHIJ123"); }), OK, 0},
        {"numero 14", 34, On<C>([](C& r) { r.SetCR_Numero(0, "ABCDEFGHIJ1234"); }), FIELDMSG,
         C::Id::CR_Numero},
        {"numero space", 34, On<C>([](C& r) { r.SetCR_Numero(1, "AB 12"); }), FIELDMSG, C::Id::CR_Numero},
        {"num piece 2", 34, On<C>([](C& r) { r.SetCR_NumPiece(1, 2); }), FIELDMSG, C::Id::CR_NumPiece},
        {"reappro 5", 22, On<R>([](R& r) { r.SetC_Reappro(0, 5); }), PLAIN, 0},
        {"tar nomencl 5", 52, On<N>([](N& r) { r.SetC_InterroTarNomencl(0, 5); }), PLAIN, 0},
        {"cmd a livrer 5", 45, On<A>([](A& r) { r.SetC_CmdAlivrer(0, 5); }), PLAIN, 0},
        {"cmd a livrer 4", 45, On<A>([](A& r) { r.SetC_CmdAlivrer(0, 4); }), OK, 0},
    });
}

TEST_F(Setters, ListsNumberingPreferencesScreensAndWebShop)
{
    using Ar = CPARRONDIAPPL;
    using U = CPUNITEAPPL;
    using Sc = CPSCDREGLEMENTAPPL;
    using E = CPEXPEDITIONAPPL;
    using Ct = CPCATTARIFAPPL;
    using So = CPSOUCHEAPPL;
    using Pr = CPPREFERENCESAPPL;
    using Co = CPCOMPTOIRAPPL;
    using W = CPCOMMUNICATIONAPPL;
    Run({
        {"arrondi 0", 4, On<Ar>([](Ar& r) { r.SetAR_Type(0, 0); }), FIELDMSG, Ar::Id::AR_Type},
        {"arrondi 7", 4, On<Ar>([](Ar& r) { r.SetAR_Type(0, 7); }), FIELDMSG, Ar::Id::AR_Type},
        {"arrondi 1", 4, On<Ar>([](Ar& r) { r.SetAR_Type(0, 1); }), OK, 0},
        {"arrondi 6", 4, On<Ar>([](Ar& r) { r.SetAR_Type(9, 6); }), OK, 0},
        {"unite 22", 3, On<U>([](U& r) { r.SetP_Unite(0, Text(22).c_str()); }), PLAIN, 0},
        {"unite 21", 3, On<U>([](U& r) { r.SetP_Unite(0, Text(21).c_str()); }), OK, 0},
        {"scd reglement 4", 38, On<Sc>([](Sc& r) { r.SetSCD_Reglement(0, 4); }), PLAIN, 0},
        {"expedition mode 4", 18, On<E>([](E& r) { r.SetE_Mode(0, "ABCD"); }), FIELDMSG, E::Id::E_Mode},
        {"expedition item lower", 18, On<E>([](E& r) { r.SetAR_Ref(0, "port"); }), FIELDMSG, E::Id::AR_Ref},
        {"expedition frais 4", 18, On<E>([](E& r) { r.SetE_TypeFrais(0, 4); }), FIELDMSG, E::Id::E_TypeFrais},
        {"cat tarif ttc 2", 15, On<Ct>([](Ct& r) { r.SetCT_PrixTTC(0, 2); }), FIELDMSG, Ct::Id::CT_PrixTTC},
        {"souche interne journal", 13, On<So>([](So& r) { r.SetS_Interne_JO_Num(0, "A"); }), LENGTH,
         So::Id::S_Interne_JO_Num},
        {"souche vente journal 7", 13, On<So>([](So& r) { r.SetS_Vente_JO_Num(0, "VENTES1"); }), LENGTH,
         So::Id::S_Vente_JO_Num},
        {"souche achat valide 1", 13, On<So>([](So& r) { r.SetS_Achat_S_Valide(4, 1); }), OK, 0},
        {"souche achat valide 2", 13, On<So>([](So& r) { r.SetS_Achat_S_Valide(4, 2); }), FIELDMSG,
         So::Id::S_Achat_S_Valide},
        {"reglement 0", 20, On<Pr>([](Pr& r) { r.SetN_Reglement(0); }), FIELDMSG, Pr::Id::N_Reglement},
        {"reglement 30", 20, On<Pr>([](Pr& r) { r.SetN_Reglement(30); }), OK, 0},
        {"cg cli empty", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli(""); }), OK, 0},
        {"cg cli 411", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli("411"); }), OK, 0},
        {"cg cli 411CLI", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli("411CLI"); }), OK, 0},
        {"cg cli 41A", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli("41A"); }), FIELDMSG, Pr::Id::CG_NumCli},
        {"cg cli 411cli", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli("411cli"); }), FIELDMSG, Pr::Id::CG_NumCli},
        {"cg cli 4110-X", 20, On<Pr>([](Pr& r) { r.SetCG_NumCli("4110-X"); }), FIELDMSG, Pr::Id::CG_NumCli},
        {"pre alert 999", 20, On<Pr>([](Pr& r) { r.SetPR_DelaiPreAlert(999); }), OK, 0},
        {"pre alert 1000", 20, On<Pr>([](Pr& r) { r.SetPR_DelaiPreAlert(1000); }), FIELDMSG,
         Pr::Id::PR_DelaiPreAlert},
        {"ct num 18", 20, On<Pr>([](Pr& r) { r.SetCT_Num(Text(18).c_str()); }), FIELDMSG, Pr::Id::CT_Num},
        {"ct num space", 20, On<Pr>([](Pr& r) { r.SetCT_Num("CLI 1"); }), FIELDMSG, Pr::Id::CT_Num},
        {"comptoir modele 4", 36, On<Co>([](Co& r) { r.SetC_Modele(0, 4); }), FIELDMSG, Co::Id::C_Modele},
        {"comptoir btn 14", 36, On<Co>([](Co& r) { r.SetC_BtnTexte(0, 0, Text(14).c_str()); }), OK, 0},
        {"comptoir btn 15", 36, On<Co>([](Co& r) { r.SetC_BtnTexte(0, 0, Text(15).c_str()); }), FIELDMSG,
         Co::Id::C_BtnTexte},
        {"comptoir fonction 46", 36, On<Co>([](Co& r) { r.SetC_BtnFonction(0, 0, 46); }), FIELDMSG,
         Co::Id::C_BtnFonction},
        {"web cat tarif 0", 41, On<W>([](W& r) { r.SetN_CatTarif(0); }), FIELDMSG, W::Id::N_CatTarif},
        {"web cat tarif 33", 41, On<W>([](W& r) { r.SetN_CatTarif(33); }), FIELDMSG, W::Id::N_CatTarif},
        {"web cat tarif 32", 41, On<W>([](W& r) { r.SetN_CatTarif(32); }), OK, 0},
        {"web modele 255", 41, On<W>([](W& r) { r.SetCO_Modele(Text(255).c_str()); }), OK, 0},
        {"web modele 256", 41, On<W>([](W& r) { r.SetCO_Modele(Text(256).c_str()); }), FIELDMSG,
         W::Id::CO_Modele},
        {"web type colis 0", 41, On<W>([](W& r) { r.SetCO_TypeColis(0); }), FIELDMSG, W::Id::CO_TypeColis},
        {"web ref tva star", 41, On<W>([](W& r) { r.SetAR_RefTVA("TVA*"); }), FIELDMSG, W::Id::AR_RefTVA},
    });
}

TEST_F(Setters, InternalDocumentsAndPreparation)
{
    using I = CPINTERNEAPPL;
    using L = CPPARAMETRELIVRAPPL;
    // The identifiers the failures of these records carry.
    Run({
        {"duree 1000", 43, On<L>([](L& r) { r.SetPL_Duree(1000); }), FIELDMSG, 2131},
        {"duree 999", 43, On<L>([](L& r) { r.SetPL_Duree(999); }), OK, 0},
        {"generation 2", 43, On<L>([](L& r) { r.SetPL_Generation(2); }), FIELDMSG, 2136},
        {"statut 3", 43, On<L>([](L& r) { r.SetPL_Statut(3); }), FIELDMSG, 2137},
        {"mvt stock 5", 44, On<I>([](I& r) { r.SetD_MvtStock(0, 5); }), FIELDMSG, 2147},
        {"coche 5", 44, On<I>([](I& r) { r.SetD_Coche(0, 0, 5); }), FIELDMSG, 2150},
        {"valide 2", 44, On<I>([](I& r) { r.SetD_Valide(0, 2); }), FIELDMSG, 2148},
        {"depot none", 44, On<I>([](I& r) { r.SetDE_No(0, 0); }), OK, 0},
        {"depot missing", 44, On<I>([](I& r) { r.SetDE_No(0, 77); }), FIELDMSG, 2154},
    });
}

} // namespace
