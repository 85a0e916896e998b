// The matching adjustments (parameter record 13): journals and entry models
// that exist and agree.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_lettrage.h"

class CPLETTRAGEAPPL : public VRACAPPL<CPTA::CPLETTRAGE> {
public:
    explicit CPLETTRAGEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPLETTRAGE>(database) {}

    void ValidFields() override;
    void BeforeWrite() override;
    void SetJO_Num(short i0, const char* value) override;
    void SetL_Conv(short i0, short value) override;
    void SetJO_NumConv(short i0, const char* value) override;
    void SetJO_NumChange(short i0, const char* value) override;
};
