// F_AGENDADET: the events of each agenda field.
#pragma once

#include "cial/f_agendadet.h"

class CFAGENDADETAPPL : public CIAL::CFAGENDADET {
public:
    using CFAGENDADET::CFAGENDADET;

    void SetAD_Champ(short value) override;
    void SetAD_Evenem(const char* value) override;
};
