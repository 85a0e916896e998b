// F_TARIFSELECT: to whom or to what a price list applies (a family, an
// item, a price category, a third party or a representative). What it names
// exists, and a list is selected once for the same object.
#pragma once

#include "cial/f_tarifselect.h"

class CFTARIFSELECTAPPL : public CIAL::CFTARIFSELECT {
public:
    using CFTARIFSELECT::CFTARIFSELECT;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetTS_Interes(short value) override;
    // update: checks again only what the rewrite changes.
    virtual void CheckReferences(short update);
};
