// P_RECHDOC: the column states of the list of the document header search.
#pragma once

#include "cial/p_rechdoc.h"
#include "cialrules/vracappl.h"

class CPRECHDOCAPPL : public VRACAPPL<CIAL::CPRECHDOC> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_RechDoc(short i0, short value) override;
};
