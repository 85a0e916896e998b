// F_AFFICHEUR: the general messages of the customer display, one per
// order number.
#pragma once

#include "cial/f_afficheur.h"

class CFAFFICHEURAPPL : public CIAL::CFAFFICHEUR {
public:
    using CFAFFICHEUR::CFAFFICHEUR;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void SetAF_Action(short value) override;
    void SetAF_Cadrage(short value) override;
    void SetAF_Texte(const char* value) override;
    void SetAF_NumOrdre(short value) override;
};
