// P_SOUCHE: the numbering sources: five per family of documents.
#pragma once

#include "cial/p_souche.h"
#include "cialrules/vracappl.h"

// The number of numbering sources of each family.
short GetNbSouches();

class CPSOUCHEAPPL : public VRACAPPL<CIAL::CPSOUCHE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void ValidFields() override;
    void SetS_Vente_S_Valide(short i0, short value) override;
    void SetS_Vente_JO_Num(short i0, const char* value) override;
    void SetS_Achat_S_Valide(short i0, short value) override;
    void SetS_Achat_JO_Num(short i0, const char* value) override;
    void SetS_Interne_S_Valide(short i0, short value) override;
    void SetS_Interne_JO_Num(short i0, const char* value) override;
};
