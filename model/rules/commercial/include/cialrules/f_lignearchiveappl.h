// F_LIGNEARCHIVE: the lines of an archived ticket, which is held for
// modification while a line is written or deleted. The item and its range
// values are kept once written.
#pragma once

#include "cial/f_lignearchive.h"

class CFLIGNEARCHIVEAPPL : public CIAL::CFLIGNEARCHIVE {
public:
    using CFLIGNEARCHIVE::CFLIGNEARCHIVE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetLA_TTC(short value) override;
    void SetREM_Type(short i0, short value) override;
    void SetLA_TypeTaux1(short value) override;
    void SetLA_TypeTaxe1(short value) override;
    void SetLA_TypeTaux2(short value) override;
    void SetLA_TypeTaxe2(short value) override;
    void SetLA_TypeTaux3(short value) override;
    void SetLA_TypeTaxe3(short value) override;
    void SetLS_NoSerie(const char* value) override;
    void SetLA_TRemExep(short value) override;
    void SetLA_FactPoids(short value) override;
    void SetLA_Escompte(short value) override;
    void SetLA_Valorise(short value) override;
    virtual void CheckReferences(bool update);
};
