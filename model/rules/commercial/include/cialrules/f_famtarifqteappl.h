// F_FAMTARIFQTE: the quantity or amount bands of a family's supplier or
// category row. A band needs a row priced by range and keeps its key.
#pragma once

#include "cial/f_famtarifqte.h"

class CFFAMTARIFQTEAPPL : public CIAL::CFFAMTARIFQTE {
public:
    using CFFAMTARIFQTE::CFFAMTARIFQTE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetREM_Type(short i0, short value) override;
};
