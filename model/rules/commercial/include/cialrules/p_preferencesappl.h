// P_PREFERENCES: the commercial preferences.
#pragma once

#include "cial/p_preferences.h"
#include "cialrules/vracappl.h"

class CPPREFERENCESAPPL : public VRACAPPL<CIAL::CPPREFERENCES> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetPR_RefEsc(const char* value) override;
    void SetPR_OuvSaisie(short value) override;
    void SetPR_AlerteAg(short value) override;
    void SetPR_DelaiPreAlert(short value) override;
    void SetPR_Confirmation(short value) override;
    void SetPR_ChoixRemise(short value) override;
    void SetPR_UnitePoids(short value) override;
    void SetPR_Marge(short value) override;
    void SetPR_CodeEAN(short value) override;
    void SetPR_Prefixe20(short value) override;
    void SetPR_UnitePrix(short value) override;
    void SetPR_Poids(short value) override;
    void SetPR_ModifImport(short value) override;
    void SetPR_StockNeg(short value) override;
    void SetPR_DelaiLivr(short value) override;
    void SetPR_RefTaxeNP(const char* value) override;
    void SetCG_NumCli(const char* value) override;
    void SetCG_NumFrs(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetPR_LignesAfficheur(short value) override;
    void SetPR_ColonnesAfficheur(short value) override;
    void SetPR_IdentifCaissier(short value) override;
    void SetPR_PrixTTC(short value) override;
    void SetCG_NumVirement(const char* value) override;
    void SetPR_Souche(short value) override;
    void SetPR_RegroupTicket(short value) override;
    void SetPR_RegroupRglt(short value) override;
    void SetPR_ArtNonLivre(short value) override;
    void SetPR_RecalculModele(short value) override;
    void SetPR_MajPAFrs(short value) override;
    void SetPR_CreeFrs(short value) override;
    void SetN_Reglement(short value) override;
    void SetPR_DateFact(short value) override;
    void SetPR_CliCaisse(short value) override;
    void SetCG_NumComptoirDebit(const char* value) override;
    void SetCG_NumComptoirCredit(const char* value) override;
};
