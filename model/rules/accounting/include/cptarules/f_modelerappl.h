// F_MODELER, F_EMODELER: payment models. A model with lines is kept. A
// line's days of the month are kept sorted and distinct; it belongs to an
// existing model that it holds while it is written and never leaves.
#pragma once

#include "cpta/f_emodeler.h"
#include "cpta/f_modeler.h"

class CFMODELERAPPL : public CPTA::CFMODELER {
public:
    using CFMODELER::CFMODELER;

    void ValidFields() override;
    void BeforeDelete() override;
};

class CFEMODELERAPPL : public CPTA::CFEMODELER {
public:
    using CFEMODELER::CFEMODELER;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Reglement(short value) override;
    void SetER_Condition(short value) override;
    void SetER_NbJour(short value) override;
    void SetER_JourTb(short i0, short value) override;
    void SetER_TRepart(short value) override;
};
