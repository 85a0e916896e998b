// F_CDEATTENTETE: the header of a pending order. Its piece number is unique
// and, like its customer, fixed once written; a header with lines stays.
#pragma once

#include "cial/f_cdeattentete.h"

class CFCDEATTENTETEAPPL : public CIAL::CFCDEATTENTETE {
public:
    using CFCDEATTENTETE::CFCDEATTENTETE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCE_Provenance(short value) override;
    void SetCE_Complet(short value) override;
    void SetCE_Date(PACKEDDATE value) override;
    void SetN_Devise(short value) override;
    void SetN_Reglement(short value) override;
    void SetN_Expedition(short value) override;
    void SetCE_DateLivr(PACKEDDATE value) override;
};
