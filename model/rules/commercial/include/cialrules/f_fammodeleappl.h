// F_FAMMODELE: the document model of a family for one domain.
#pragma once

#include "cial/f_fammodele.h"

class CFFAMMODELEAPPL : public CIAL::CFFAMMODELE {
public:
    using CFFAMMODELE::CFFAMMODELE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetFM_Domaine(short value) override;
    virtual void CheckReferences();
};
