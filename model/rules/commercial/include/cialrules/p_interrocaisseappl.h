// P_INTERROCAISSE: the column states of the four lists of the cash desk inquiry.
#pragma once

#include "cial/p_interrocaisse.h"
#include "cialrules/vracappl.h"

class CPINTERROCAISSEAPPL : public VRACAPPL<CIAL::CPINTERROCAISSE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetIC_ListeMvt(short i0, short value) override;
    void SetIC_ListeDoc(short i0, short value) override;
    void SetIC_ListeLigne(short i0, short value) override;
    void SetIC_ListeTicket(short i0, short value) override;
};
