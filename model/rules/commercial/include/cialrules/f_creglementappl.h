// F_CREGLEMENT: payments received, paid or taken at a cash desk. A payment
// keeps its number, payer, piece, type and kind; one of kind 0 can be
// neither changed nor deleted while it is allocated to due dates.
#pragma once

#include "cial/f_creglement.h"

class CFCREGLEMENTAPPL : public CIAL::CFCREGLEMENT {
public:
    using CFCREGLEMENT::CFCREGLEMENT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Reglement(short value) override;
    void SetRG_Impute(short value) override;
    void SetRG_Compta(short value) override;
    void SetRG_Type(short value) override;
    void SetN_Devise(short value) override;
    void SetRG_TypeReg(short value) override;
    void SetRG_Banque(short value) override;
    void SetRG_Transfere(short value) override;
    void SetRG_Cloture(short value) override;
    void SetRG_Ticket(short value) override;
    void SetRG_Souche(short value) override;
    // On a rewrite a reference is tested only when it changed.
    virtual void CheckBeforeWrite(bool update);
};
