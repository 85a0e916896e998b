// F_DOCENTETE: the header of a sales, purchase, stock, cash-desk or internal
// document. Its fields must suit its domain and type, the records it names
// must exist (the accounts only while an accounting base is linked), the
// fields that identify the document never change, and a header goes only
// once its lines, due dates and payment allocations are gone.
#pragma once

#include "cial/f_docentete.h"

class CFDOCENTETEAPPL : public CIAL::CFDOCENTETE {
public:
    using CFDOCENTETE::CFDOCENTETE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short n) override;
    void SetDO_Domaine(short value) override;
    void SetDO_Type(short value) override;
    void SetDO_Date(PACKEDDATE value) override;
    void SetDO_Tiers(const char* value) override;
    void SetDO_Period(short value) override;
    void SetDO_Devise(short value) override;
    void SetCT_NumPayeur(const char* value) override;
    void SetDO_Expedit(short value) override;
    void SetDO_NbFacture(short value) override;
    void SetDO_BLFact(short value) override;
    void SetDO_Reliquat(short value) override;
    void SetDO_Imprim(short value) override;
    void SetCA_Num(const char* value) override;
    void SetDO_Souche(short value) override;
    void SetDO_DateLivr(PACKEDDATE value) override;
    void SetDO_Condition(short value) override;
    void SetDO_Tarif(short value) override;
    void SetDO_Colisage(short value) override;
    void SetDO_TypeColis(short value) override;
    void SetDO_Transaction(short value) override;
    void SetDO_Langue(short value) override;
    void SetDO_Regime(short value) override;
    void SetN_CatCompta(short value) override;
    void SetDO_Ventile(short value) override;
    void SetDO_DebutAbo(PACKEDDATE value) override;
    void SetDO_FinAbo(PACKEDDATE value) override;
    void SetDO_DebutPeriod(PACKEDDATE value) override;
    void SetDO_FinPeriod(PACKEDDATE value) override;
    void SetCG_Num(const char* value) override;
    void SetDO_Statut(short value) override;
    void SetDO_Transfere(short value) override;
    void SetDO_Cloture(short value) override;
    void SetDO_NoWeb(const char* value) override;
    void SetDO_Attente(short value) override;
    void SetDO_Provenance(short value) override;
    void SetCA_NumIFRS(const char* value) override;
    void SetDO_TypeFrais(short value) override;
    void SetDO_TypeLigneFrais(short value) override;
    void SetDO_TypeFranco(short value) override;
    void SetDO_TypeLigneFranco(short value) override;
    void SetDO_TypeTaux1(short value) override;
    void SetDO_TypeTaxe1(short value) override;
    void SetDO_TypeTaux2(short value) override;
    void SetDO_TypeTaxe2(short value) override;
    void SetDO_TypeTaux3(short value) override;
    void SetDO_TypeTaxe3(short value) override;
    // On a rewrite a reference is tested only when it changed.
    virtual void CheckReferences(bool update);
};
