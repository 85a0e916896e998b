// F_ABOENTETE: what the documents generated from a subscription carry:
// representative, currency, depot, payer, delivery place and accounting
// data. A model's header names no payer, account or delivery place, a
// supplier's no representative or delivery place. It is deleted only after
// the subscription's lines and payment terms.
#pragma once

#include "cial/f_aboentete.h"

class CFABOENTETEAPPL : public CIAL::CFABOENTETE {
public:
    using CFABOENTETE::CFABOENTETE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;
    void SetAE_Period(short value) override;
    void SetAE_Devise(short value) override;
    void SetCT_NumPayeur(const char* value) override;
    void SetAE_Expedit(short value) override;
    void SetAE_NbFacture(short value) override;
    void SetAE_BLFact(short value) override;
    void SetCA_Num(const char* value) override;
    void SetAE_Condition(short value) override;
    void SetAE_Tarif(short value) override;
    void SetAE_Colisage(short value) override;
    void SetAE_TypeColis(short value) override;
    void SetAE_Transaction(short value) override;
    void SetAE_Langue(short value) override;
    void SetAE_Regime(short value) override;
    void SetN_CatCompta(short value) override;
    void SetAE_BaseCalcul(short value) override;
    void SetAE_Genere(short value) override;
    void SetCG_Num(const char* value) override;
    void SetCA_NumIFRS(const char* value) override;
    // update: the references are checked again only when they changed.
    virtual void CheckBeforeWrite(short update);
};
