// F_ARTCOMPTA: an item's accounting codes for one sale, purchase or stock
// category. At least one code is given; with an accounting base linked,
// each names an account, section or tax of that base.
#pragma once

#include "cial/f_artcompta.h"

class CFARTCOMPTAAPPL : public CIAL::CFARTCOMPTA {
public:
    using CFARTCOMPTA::CFARTCOMPTA;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetACP_Type(short value) override;
    void SetACP_Champ(short value) override;
    void SetCPT_CompteG(const char* value) override;
    void SetCPT_CompteA(const char* value) override;
    void SetCPT_Taxe1(const char* value) override;
    void SetCPT_Taxe2(const char* value) override;
    void SetCPT_Taxe3(const char* value) override;
    void SetACP_TypeFacture(short value) override;
    virtual void CheckBeforeWrite();
};
