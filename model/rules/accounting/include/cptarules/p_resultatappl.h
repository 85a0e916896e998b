// The result computation settings (parameter record 18).
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_resultat.h"

class CPRESULTATAPPL : public VRACAPPL<CPTA::CPRESULTAT> {
public:
    explicit CPRESULTATAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPRESULTAT>(database) {}

    void ValidFields() override;
    void BeforeWrite() override;
    void SetCG_NumDe(short i0, short i1, const char* value) override;
    void SetCG_NumA(short i0, short i1, const char* value) override;
    void SetR_Genere(short i0, short value) override;
    void SetCG_NumResultat(short i0, const char* value) override;
    void SetCG_NumImposition(short i0, const char* value) override;
    void SetCG_NumContrepartie(short i0, const char* value) override;
};
