// F_LIBELLE: entry labels with a shortcut no entry model, distribution
// model or other label has.
#pragma once

#include "cpta/f_libelle.h"

class CFLIBELLEAPPL : public CPTA::CFLIBELLE {
public:
    using CFLIBELLE::CFLIBELLE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetLB_Raccourci(const char* value) override;
};
