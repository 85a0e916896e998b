// F_ETAXE: the general accounts of a tax code; the pair is kept once
// written and the tax is held while one of its accounts is written.
#pragma once

#include "cpta/f_etaxe.h"

class CFETAXEAPPL : public CPTA::CFETAXE {
public:
    using CFETAXE::CFETAXE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCG_Num(const char* value) override;
};
