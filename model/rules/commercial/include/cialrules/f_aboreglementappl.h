// F_ABOREGLEMENT: the payment terms of a subscription, written once it has
// a header.
#pragma once

#include "cial/f_aboreglement.h"

class CFABOREGLEMENTAPPL : public CIAL::CFABOREGLEMENT {
public:
    using CFABOREGLEMENT::CFABOREGLEMENT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Reglement(short value) override;
    void SetRA_Condition(short value) override;
    void SetRA_NbJour(short value) override;
    void SetRA_JourTb(short i0, short value) override;
    void SetRA_TRepart(short value) override;
};
