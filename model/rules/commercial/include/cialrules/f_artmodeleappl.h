// F_ARTMODELE: the document model an item uses in a domain.
#pragma once

#include "cial/f_artmodele.h"

class CFARTMODELEAPPL : public CIAL::CFARTMODELE {
public:
    using CFARTMODELE::CFARTMODELE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAM_Domaine(short value) override;
    virtual void CheckBeforeWrite();
};
