// The account natures (parameter record 7): account-number ranges with the
// default options of the general accounts that fall in them.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_nature.h"

class CPNATUREAPPL : public VRACAPPL<CPTA::CPNATURE> {
public:
    explicit CPNATUREAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPNATURE>(database) {}

    // The default natures of the application's resource table 27901.
    void Initialize() override;
    void ValidFields() override;
    void SetN_Debut(short i0, short i1, const char* value) override;
    void SetN_Fin(short i0, short i1, const char* value) override;
    void SetCG_Regroup(short i0, short i1, short value) override;
    void SetCG_Analytique(short i0, short i1, short value) override;
    void SetCG_Echeance(short i0, short i1, short value) override;
    void SetCG_Quantite(short i0, short i1, short value) override;
    void SetCG_Devise(short i0, short i1, short value) override;
    void SetN_Devise(short i0, short i1, short value) override;
    void SetCG_Lettrage(short i0, short i1, short value) override;
    void SetCG_Tiers(short i0, short i1, short value) override;
    void SetCG_Report(short i0, short i1, short value) override;

    static const unsigned short DEFAULTS_RESOURCE = 27901;
};

// The nature (1 to 14) of the first range, in nature then range order, with
// start <= number <= end (plain byte comparison, the bounds not completed);
// 0 when none or when the record cannot be read. The range found is copied
// into range when one is given.
short FindNatureCompte(const CPTA::CPNATURE& natures, const char* number, CPTA::NatureCompteEntry* range);
