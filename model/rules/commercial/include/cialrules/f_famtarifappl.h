// F_FAMTARIF: a family's sales conditions per customer price category.
#pragma once

#include "cial/f_famtarif.h"

class CFFAMTARIFAPPL : public CIAL::CFFAMTARIF {
public:
    using CFFAMTARIF::CFFAMTARIF;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetFA_CodeFamille(const char* value) override;
    void SetFT_Categorie(short value) override;
    void SetFT_PrixTTC(short value) override;
    void SetFT_Arrondi(short value) override;
    void SetFT_QteMont(short value) override;
    void SetEG_Champ(short value) override;
    void SetFT_Devise(short value) override;
    void SetFT_Calcul(short value) override;
    void SetFT_TypeRem(short value) override;
    virtual void CheckReferences();
};
