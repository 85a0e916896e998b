// F_TARIFGAM: the price of an item's range combination for a third party or
// a tariff category that already has conditions on the item. Supplier
// references and bar codes are unique per holder; a category has neither.
#pragma once

#include "cial/f_tarifgam.h"

class CFTARIFGAMAPPL : public CIAL::CFTARIFGAM {
public:
    using CFTARIFGAM::CFTARIFGAM;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetTG_Ref(const char* value) override;
    void SetTG_CodeBarre(const char* value) override;
    // update: only what changed is checked again.
    virtual void CheckBeforeWrite(short update);
};
