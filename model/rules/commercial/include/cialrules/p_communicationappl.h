// P_COMMUNICATION: the exchange with the merchant web site.
#pragma once

#include "cial/p_communication.h"
#include "cialrules/vracappl.h"

class CPCOMMUNICATIONAPPL : public VRACAPPL<CIAL::CPCOMMUNICATION> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetN_CatTarif(short value) override;
    void SetN_CatCompta(short value) override;
    void SetCO_SoucheSite(short value) override;
    void SetAR_RefAttente(const char* value) override;
    void SetAR_RefExonere(const char* value) override;
    void SetAR_RefTVA(const char* value) override;
    void SetCO_CdeLast(const char* value) override;
    void SetCO_Modele(const char* value) override;
    void SetCO_Accuse(short value) override;
    void SetCO_NomSite(const char* value) override;
    void SetCO_MotPasseSite(const char* value) override;
    void SetN_Condition(short value) override;
    void SetN_Expedition(short value) override;
    void SetN_Period(short value) override;
    void SetCO_Statut(short value) override;
    void SetCO_Regime(short value) override;
    void SetCO_Transaction(short value) override;
    void SetCO_NbFacture(short value) override;
    void SetCO_Colisage(short value) override;
    void SetCO_TypeColis(short value) override;
};
