// F_MODELE: document models. A model has a title; one an item or a family
// still uses cannot be deleted.
#pragma once

#include "cial/f_modele.h"

class CFMODELEAPPL : public CIAL::CFMODELE {
public:
    using CFMODELE::CFMODELE;

    void ValidFields() override;
    void BeforeDelete() override;
};
