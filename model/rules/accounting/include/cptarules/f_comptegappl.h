// F_COMPTEG: general accounts, detail (type 0) and total (type 1). A total
// account carries no option; a shortcut is unique among general accounts,
// entry models and distribution models; the reporting account and the tax
// code must exist; a detail account still named anywhere in the accounting
// base, or in the commercial base linked to it, is not deleted.
#pragma once

#include "cpta/f_compteg.h"

class CFCOMPTEGAPPL : public CPTA::CFCOMPTEG {
public:
    using CFCOMPTEG::CFCOMPTEG;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;

    // A new detail account of that number (completed with zeros to the
    // company's length when adjust is set) with the options of its nature,
    // or of the account sharing its longest leading part. Not written.
    void InitFromNumber(const char* number, short adjust);

    void SetCG_Num(const char* value) override;
    void SetCG_Type(short value) override;
    void SetN_Nature(short value) override;
    void SetCG_Report(short value) override;
    void SetCR_Num(const char* value) override;
    void SetCG_Raccourci(const char* value) override;
    void SetCG_Saut(short value) override;
    void SetCG_Regroup(short value) override;
    void SetCG_Analytique(short value) override;
    void SetCG_Echeance(short value) override;
    void SetCG_Quantite(short value) override;
    void SetCG_Lettrage(short value) override;
    void SetCG_Tiers(short value) override;
    void SetCG_DateCreate(PACKEDDATE value) override;
    void SetCG_Devise(short value) override;
    void SetN_Devise(short value) override;
    void SetTA_Code(const char* value) override;
};
