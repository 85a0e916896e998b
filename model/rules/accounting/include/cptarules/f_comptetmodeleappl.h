// F_COMPTETMODELE: the model files attached to an account of a third party,
// with their number of copies. The third party is held for modification
// while one of its models is written, rewritten or deleted; a model keeps
// its third party, creator and type.
#pragma once

#include "cpta/f_comptetmodele.h"

class CFCOMPTETMODELEAPPL : public CPTA::CFCOMPTETMODELE {
public:
    using CFCOMPTETMODELE::CFCOMPTETMODELE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetCM_Type(short value) override;
    void SetCM_NbExemplaire(short value) override;
};
