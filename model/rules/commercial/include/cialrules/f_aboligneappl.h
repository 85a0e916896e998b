// F_ABOLIGNE: the lines of a subscription, written once it has a header.
// The item and its range elements are fixed once the line is written.
#pragma once

#include "cial/f_aboligne.h"

class CFABOLIGNEAPPL : public CIAL::CFABOLIGNE {
public:
    using CFABOLIGNE::CFABOLIGNE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void DoEvalAuxData(VodexObjet::CVXRECORDAUX& aux, short field) override;
    void SetAL_TRemPied(short value) override;
    void SetAL_TRemExep(short value) override;
    void SetAR_Ref(const char* value) override;
    void SetAL_TypeTaux1(short value) override;
    void SetAL_TypeTaxe1(short value) override;
    void SetAL_TypeTaux2(short value) override;
    void SetAL_TypeTaxe2(short value) override;
    void SetAF_RefFourniss(const char* value) override;
    void SetAL_TTC(short value) override;
    void SetCA_Num(const char* value) override;
    void SetAL_TypeTaux3(short value) override;
    void SetAL_TypeTaxe3(short value) override;
    void SetAL_Period(short value) override;
    void SetAL_Debut(PACKEDDATE value) override;
    void SetAL_Fin(PACKEDDATE value) override;
    void SetAL_GestAnnee(short value) override;
    void SetAL_Prorata(short value) override;
    void SetAL_Reconduction(short value) override;
    void SetAL_Valorise(short value) override;
    void SetAR_RefCompose(const char* value) override;
    void SetAC_RefClient(const char* value) override;
    void SetAL_FactPoids(short value) override;
    void SetAL_Escompte(short value) override;
    // update: the references are checked again only when they changed.
    virtual void CheckBeforeWrite(short update);
};
