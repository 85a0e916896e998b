// F_TAXE: tax codes, each posted to a general detail account; a code still
// used by accounts, entries, the tax register or financial-journal entries
// stays.
#pragma once

#include "cpta/f_taxe.h"

class CFTAXEAPPL : public CPTA::CFTAXE {
public:
    using CFTAXE::CFTAXE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetTA_TTaux(short value) override;
    void SetTA_Type(short value) override;
    void SetCG_Num(const char* value) override;
    void SetTA_Code(const char* value) override;
    void SetTA_NP(short value) override;
    void SetTA_Sens(short value) override;
    void SetTA_Provenance(short value) override;
    void SetTA_Regroup(const char* value) override;
    void SetTA_Assujet(double value) override;
    void SetTA_GrilleBase(const char* value) override;
    void SetTA_GrilleTaxe(const char* value) override;
};
