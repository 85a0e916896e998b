// F_COMPTET: accounts of third parties. Customer-only and supplier-only
// fields keep their defaults on the other kinds; the shortcut is unique
// among third parties, entry models and distribution models; every account,
// bank, section, payment model, representative and depot named must exist;
// an account still named in either base is not deleted.
#pragma once

#include "cpta/f_comptet.h"

class CFCOMPTETAPPL : public CPTA::CFCOMPTET {
public:
    using CFCOMPTET::CFCOMPTET;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;

    // A cleared account with the defaults of every kind and that payer.
    virtual void InitializeWithPayer(const char* payer);

    void SetCT_Num(const char* value) override;
    void SetCT_Type(short value) override;
    void SetCG_NumPrinc(const char* value) override;
    void SetCT_Raccourci(const char* value) override;
    void SetBT_Num(short value) override;
    void SetN_Devise(short value) override;
    void SetCT_Siret(const char* value) override;
    void SetCT_NumPayeur(const char* value) override;
    void SetN_Risque(short value) override;
    void SetN_CatTarif(short value) override;
    void SetN_CatCompta(short value) override;
    void SetN_Period(short value) override;
    void SetCT_Facture(short value) override;
    void SetCT_BLFact(short value) override;
    void SetCT_Langue(short value) override;
    void SetN_Expedition(short value) override;
    void SetN_Condition(short value) override;
    void SetCT_DateCreate(PACKEDDATE value) override;
    void SetCT_Saut(short value) override;
    void SetCT_Lettrage(short value) override;
    void SetCT_ValidEch(short value) override;
    void SetCT_Sommeil(short value) override;
    void SetCT_ControlEnc(short value) override;
    void SetCT_NotRappel(short value) override;
    void SetN_Analytique(short value) override;
    void SetCA_Num(const char* value) override;
    void SetCT_Surveillance(short value) override;
    void SetCT_SvDateCreate(PACKEDDATE value) override;
    void SetCT_SvFormeJuri(const char* value) override;
    void SetCT_SvEffectif(const char* value) override;
    void SetCT_SvIncident(short value) override;
    void SetCT_SvDateIncid(PACKEDDATE value) override;
    void SetCT_SvPrivil(short value) override;
    void SetCT_SvRegul(const char* value) override;
    void SetCT_SvCotation(const char* value) override;
    void SetCT_SvDateMaj(PACKEDDATE value) override;
    void SetCT_SvObjetMaj(const char* value) override;
    void SetCT_SvDateBilan(PACKEDDATE value) override;
    void SetN_AnalytiqueIFRS(short value) override;
    void SetCA_NumIFRS(const char* value) override;
    void SetCT_PrioriteLivr(short value) override;
    void SetCT_LivrPartielle(short value) override;
};
