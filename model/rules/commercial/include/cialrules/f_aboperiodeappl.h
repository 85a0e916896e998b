// F_ABOPERIODE: the dated occurrences of a subscription to generate and
// deliver; none for a model.
#pragma once

#include "cial/f_aboperiode.h"

class CFABOPERIODEAPPL : public CIAL::CFABOPERIODE {
public:
    using CFABOPERIODE::CFABOPERIODE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetPE_Debut(PACKEDDATE value) override;
    void SetPE_Fin(PACKEDDATE value) override;
    void SetPE_Generation(PACKEDDATE value) override;
    void SetPE_Livraison(PACKEDDATE value) override;
    void SetPE_Etat(short value) override;
};
