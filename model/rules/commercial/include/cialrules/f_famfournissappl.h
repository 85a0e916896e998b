// F_FAMFOURNISS: a family's purchase conditions per supplier. One supplier
// row per supplier, one principal supplier per family, the range kind
// copied from the range definition, and no delete while bands hang under
// the row.
#pragma once

#include "cial/f_famfourniss.h"

class CFFAMFOURNISSAPPL : public CIAL::CFFAMFOURNISS {
public:
    using CFFAMFOURNISS::CFFAMFOURNISS;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetCT_Num(const char* value) override;
    void SetFF_Unite(short value) override;
    void SetFF_Conversion(double value) override;
    void SetFF_DelaiAppro(short value) override;
    void SetFF_Garantie(short value) override;
    void SetFF_Colisage(double value) override;
    void SetFF_QteMini(double value) override;
    void SetFF_QteMont(short value) override;
    void SetEG_Champ(short value) override;
    void SetFF_Principal(short value) override;
    void SetFF_Devise(short value) override;
    void SetFF_TypeRem(short value) override;
    // update: the stored row is at hand; the account is then not tested
    // again and the range kind only when the range changed.
    virtual void CheckReferences(bool update);
};
