// F_ENUMGAMME: the entries of the item ranges. An entry of a range of the
// bounds kind is its upper bound, any other entry its text; either is
// unique within its range.
#pragma once

#include "cial/f_enumgamme.h"

class CFENUMGAMMEAPPL : public CIAL::CFENUMGAMME {
public:
    using CFENUMGAMME::CFENUMGAMME;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetEG_Champ(short value) override;

private:
    void CheckEntry(bool update);
};
