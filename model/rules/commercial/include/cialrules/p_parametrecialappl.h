// P_PARAMETRECIAL: the general commercial parameters.
#pragma once

#include "cial/p_parametrecial.h"
#include "cialrules/vracappl.h"

class CPPARAMETRECIALAPPL : public VRACAPPL<CIAL::CPPARAMETRECIAL> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetP_ChpAnal(short value) override;
    void SetP_ChpAnalDoc(short value) override;
    void SetP_Conversion(short value) override;
    void SetP_Indispo(short value) override;
    void SetP_Echeances(short value) override;
    void SetP_StockSaisie(short value) override;
    void SetP_PeriodEncours(short value) override;
    void SetP_BaseEncours(short value) override;
    void SetP_Contremarque(short value) override;
    void SetP_ReportAchat(short value) override;
    void SetP_Analytique(short value) override;
    void SetP_Devise(short value) override;
    void SetP_TransfertDevise(short value) override;
    void SetP_Journal(short i0, const char* value) override;
    void SetP_Piece(short i0, short value) override;
    void SetP_LigneNeg(short value) override;
    void SetP_Quantite(short value) override;
    void SetP_InfoLibre(short value) override;
    void SetP_Seuil(short value) override;
    void SetP_Appel(short value) override;
    void SetP_Arrondi(short value) override;
    void SetP_TransfertCaisse(short value) override;
    void SetP_JournalCaisse(const char* value) override;
    void SetP_PieceEcrReg(short value) override;
    void SetP_RefEcrReg(short value) override;
    void SetP_MvtCaisse(short value) override;
    void SetP_JournEcartRegl(const char* value) override;
    void SetP_CptaCaisse(short value) override;
    void SetP_JournEcartConv(const char* value) override;
    void SetP_UniciteLot(short value) override;
    void SetP_RefArticleRessource(short i0, const char* value) override;
    void SetP_UniteTemps(short value) override;
    void SetP_TransfertIFRS(short value) override;
};
