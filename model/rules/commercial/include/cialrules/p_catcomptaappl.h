// P_CATCOMPTA: the accounting categories of sales, purchases and stock.
#pragma once

#include "cial/p_catcompta.h"
#include "cialrules/vracappl.h"

class CPCATCOMPTAAPPL : public VRACAPPL<CIAL::CPCATCOMPTA> {
public:
    using VRACAPPL::VRACAPPL;

    void ValidFields() override;
    void SetCA_ComptaVen(short i0, const char* value) override;
    void SetCA_ComptaAch(short i0, const char* value) override;
    void SetCA_ComptaSto(short i0, const char* value) override;
};
