// F_ENUMSTAT: the values offered for the statistics fields of the accounts
// of third parties: a value carries a title and keeps its statistics field.
#pragma once

#include "cpta/f_enumstat.h"

class CFENUMSTATAPPL : public CPTA::CFENUMSTAT {
public:
    using CFENUMSTAT::CFENUMSTAT;

    void Initialize() override;
    void BeforeUpdate() override;
    void SetN_Statistique(short value) override;
    void ValidFields() override;
};
