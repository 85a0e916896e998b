// F_LIVRAISON: delivery addresses of an account of a third party, one of
// them principal; an address a commercial document or subscription uses
// stays.
#pragma once

#include "cpta/f_livraison.h"

class CFLIVRAISONAPPL : public CPTA::CFLIVRAISON {
public:
    using CFLIVRAISON::CFLIVRAISON;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetN_Expedition(short value) override;
    void SetN_Condition(short value) override;
    void SetLI_Principal(short value) override;
};
