// F_REGLEMENTT: the payment terms of an account of a third party: the
// days of the month are kept sorted and distinct.
#pragma once

#include "cpta/f_reglementt.h"

class CFREGLEMENTTAPPL : public CPTA::CFREGLEMENTT {
public:
    using CFREGLEMENTT::CFREGLEMENTT;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetN_Reglement(short value) override;
    void SetRT_Condition(short value) override;
    void SetRT_NbJour(short value) override;
    void SetRT_JourTb(short i0, short value) override;
    void SetRT_TRepart(short value) override;
};
