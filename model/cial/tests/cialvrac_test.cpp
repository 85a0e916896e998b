// The parameter records of set 2000, case by case: where an accessor writes
// in the image, and what it refuses with which field identifier.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cial/records.h"
#include "cial_test_util.h"

using namespace CIAL;
using cialtest::FAULT;
using cialtest::FaultOf;

namespace {

using RANGE = std::pair<int, int>;

// The first and last image bytes that `change` alters on a new V.
template <class V, class F> RANGE Written(F change)
{
    V v(nullptr);
    auto image = [&] {
        auto p = static_cast<const unsigned char*>(v.GetImage());
        return std::vector<unsigned char>(p, p + v.GetImageSize());
    };
    const auto before = image();
    change(v);
    const auto after = image();
    int first = -1, last = -1;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) {
            if (first < 0) first = int(i);
            last = int(i);
        }
    return {first, last};
}

template <class V, class F> FAULT Refused(F call)
{
    V v(nullptr);
    return FaultOf([&] { call(v); });
}

const short S = 0x0101;
const double D = -1.0 / 3; // no zero byte
std::string Text(int n)
{
    return std::string(n, 'x');
}

} // namespace

TEST(CialVrac, WritesLandAtTheirOffsets)
{
    struct CASE {
        const char* what;
        RANGE written, expected;
    } cases[] = {
        {"CPUNITE P_Unite[29]",
         Written<CPUNITE>([](CPUNITE& v) { v.SetP_Unite(29, Text(21).c_str()); }),
         {638, 658}},
        {"CPARRONDI AR_Valeur[9]", Written<CPARRONDI>([](CPARRONDI& v) { v.SetAR_Valeur(9, D); }), {90, 97}},
        {"CPGAMME G_Intitule[49]",
         Written<CPGAMME>([](CPGAMME& v) { v.SetG_Intitule(49, Text(35).c_str()); }),
         {1862, 1896}},
        {"CPCATTARIF CT_PrixTTC[31]",
         Written<CPCATTARIF>([](CPCATTARIF& v) { v.SetCT_PrixTTC(31, S); }),
         {1214, 1215}},
        {"CPCATCOMPTA CA_ComptaAch[9]",
         Written<CPCATCOMPTA>([](CPCATCOMPTA& v) { v.SetCA_ComptaAch(9, Text(35).c_str()); }),
         {684, 718}},
        {"CPEXPEDITION E_ValFrais[49]",
         Written<CPEXPEDITION>([](CPEXPEDITION& v) { v.SetE_ValFrais(49, D); }),
         {4178, 4185}},
        {"CPCONDLIVR C_Mode[29]",
         Written<CPCONDLIVR>([](CPCONDLIVR& v) { v.SetC_Mode(29, Text(5).c_str()); }),
         {1254, 1258}},
        {"CPCOMPTOIR C_BtnTexte[9][34]",
         Written<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_BtnTexte(9, 34, Text(15).c_str()); }),
         {9134, 9148}},
        {"CPCOMPTOIR C_Colonne[0][90]",
         Written<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_Colonne(0, 90, S); }),
         {288, 289}},
        {"CPCOMPTOIR C_Affiche[9][34]",
         Written<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_Affiche(9, 34, S); }),
         {8404, 8405}},
        {"CPSCDREGLEMENT SCD_Reglement[29]",
         Written<CPSCDREGLEMENT>([](CPSCDREGLEMENT& v) { v.SetSCD_Reglement(29, S); }),
         {58, 59}},
        {"CPREMISEBANQUE R_Remisebanque[14]",
         Written<CPREMISEBANQUE>([](CPREMISEBANQUE& v) { v.SetR_Remisebanque(14, S); }),
         {28, 29}},
        {"CPCDEATTENTE C_CdeAttente[8]",
         Written<CPCDEATTENTE>([](CPCDEATTENTE& v) { v.SetC_CdeAttente(8, S); }),
         {16, 17}},
        {"CPINTERRORESS C_InterroRess[7]",
         Written<CPINTERRORESS>([](CPINTERRORESS& v) { v.SetC_InterroRess(7, S); }),
         {14, 15}},
        {"CPORGATIERS C_OrgaTiers[122]",
         Written<CPORGATIERS>([](CPORGATIERS& v) { v.SetC_OrgaTiers(122, S); }),
         {244, 245}},
        {"CPCOLREGLEMENT CR_Numero[1]",
         Written<CPCOLREGLEMENT>([](CPCOLREGLEMENT& v) { v.SetCR_Numero(1, Text(13).c_str()); }),
         {18, 30}},
        {"CPCOLREGLEMENT CR_ColReglement[22]",
         Written<CPCOLREGLEMENT>([](CPCOLREGLEMENT& v) { v.SetCR_ColReglement(22, S); }),
         {76, 77}},
        {"CPPARAMETRELIVR PL_Quantite",
         Written<CPPARAMETRELIVR>([](CPPARAMETRELIVR& v) { v.SetPL_Quantite(S); }),
         {12, 13}},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST(CialVrac, RefusalsNameTheAddressedField)
{
    struct CASE {
        const char* what;
        FAULT fault, expected;
    } cases[] = {
        {"CPUNITE P_Unite[30]", Refused<CPUNITE>([](CPUNITE& v) { v.SetP_Unite(30, ""); }), {-2620, 0x0561}},
        {"CPUNITE P_Unite 22 characters",
         Refused<CPUNITE>([](CPUNITE& v) { v.SetP_Unite(0, Text(22).c_str()); }),
         {-2619, 0x0561}},
        {"CPARRONDI AR_Type[10]",
         Refused<CPARRONDI>([](CPARRONDI& v) { v.GetAR_Type(10); }),
         {-2620, 0x0573}},
        {"CPRESILIATION R_Resiliation[30]",
         Refused<CPRESILIATION>([](CPRESILIATION& v) { v.GetR_Resiliation(30); }),
         {-2620, 0x06C8}},
        {"CPCATTARIF CT_PrixTTC[32]",
         Refused<CPCATTARIF>([](CPCATTARIF& v) { v.SetCT_PrixTTC(32, 0); }),
         {-2620, 0x0633}},
        {"CPCATCOMPTA CA_ComptaSto[10]",
         Refused<CPCATCOMPTA>([](CPCATCOMPTA& v) { v.GetCA_ComptaSto(10); }),
         {-2620, 0x0643}},
        {"CPEXPEDITION E_Mode 4 characters",
         Refused<CPEXPEDITION>([](CPEXPEDITION& v) { v.SetE_Mode(0, "ABCD"); }),
         {-2619, 0xF603}},
        {"CPEXPEDITION AR_Ref 20 characters",
         Refused<CPEXPEDITION>([](CPEXPEDITION& v) { v.SetAR_Ref(0, Text(20).c_str()); }),
         {-2619, 0xF604}},
        {"CPEXPEDITION E_Expedition[50]",
         Refused<CPEXPEDITION>([](CPEXPEDITION& v) { v.GetE_Expedition(50); }),
         {-2620, 0xF601}},
        {"CPCONDLIVR C_Mode 6 characters",
         Refused<CPCONDLIVR>([](CPCONDLIVR& v) { v.SetC_Mode(29, Text(6).c_str()); }),
         {-2619, 0x0693}},
        {"CPCOMPTOIR C_BtnTexte[9][35]",
         Refused<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_BtnTexte(9, 35, ""); }),
         {-2620, 0x07D7}},
        {"CPCOMPTOIR C_BtnTexte 16 characters",
         Refused<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_BtnTexte(9, 34, Text(16).c_str()); }),
         {-2619, 0x07D7}},
        {"CPCOMPTOIR C_Colonne[0][91]",
         Refused<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.SetC_Colonne(0, 91, 0); }),
         {-2620, 0x07D5}},
        {"CPCOMPTOIR C_Comptoir[10]",
         Refused<CPCOMPTOIR>([](CPCOMPTOIR& v) { v.GetC_Comptoir(10); }),
         {-2620, 0x07D1}},
        {"CPSCDREGLEMENT SCD_Reglement[30]",
         Refused<CPSCDREGLEMENT>([](CPSCDREGLEMENT& v) { v.SetSCD_Reglement(30, 0); }),
         {-2620, 0x0849}},
        {"CPINTERROCAISSE IC_ListeDoc[11]",
         Refused<CPINTERROCAISSE>([](CPINTERROCAISSE& v) { v.GetIC_ListeDoc(11); }),
         {-2620, 0x07E2}},
        {"CPINTERROCAISSE IC_ListeTicket[11]",
         Refused<CPINTERROCAISSE>([](CPINTERROCAISSE& v) { v.GetIC_ListeTicket(11); }),
         {0, 0}},
        {"CPCDEATTENTE C_CdeAttente[9]",
         Refused<CPCDEATTENTE>([](CPCDEATTENTE& v) { v.GetC_CdeAttente(9); }),
         {-2620, 0x0831}},
        {"CPCOLREGLEMENT CR_NumPiece[2]",
         Refused<CPCOLREGLEMENT>([](CPCOLREGLEMENT& v) { v.SetCR_NumPiece(2, 0); }),
         {-2620, 0x07B1}},
        {"CPCOLREGLEMENT CR_Numero 14 characters",
         Refused<CPCOLREGLEMENT>([](CPCOLREGLEMENT& v) { v.SetCR_Numero(1, Text(14).c_str()); }),
         {-2619, 0x07B2}},
        {"CPRECHLIG C_RechLig[118]",
         Refused<CPRECHLIG>([](CPRECHLIG& v) { v.SetC_RechLig(118, 0); }),
         {-2620, 0x0771}},
    };
    for (const CASE& c : cases) EXPECT_EQ(c.fault, c.expected) << c.what;
}
