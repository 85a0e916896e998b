// F_BANQUET: bank details of an account of a third party, checked against
// the layout of their bank structure and its key control.
#pragma once

#include "cpta/f_banquet.h"

class CFBANQUETAPPL : public CPTA::CFBANQUET {
public:
    using CFBANQUET::CFBANQUET;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetBT_Num(short value) override;
    void SetBT_Banque(const char* value) override;
    void SetBT_Cle(const char* value) override;
    void SetBT_Struct(short value) override;
    void SetN_Devise(short value) override;
    void SetBT_IBAN(const char* value) override;
};
