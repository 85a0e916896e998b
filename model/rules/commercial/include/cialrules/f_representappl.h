// F_REPRESENT: the people who sell, buy or keep a cash desk. Names are
// unique, a role stays while records use the person in it, and a person
// named anywhere cannot be deleted.
#pragma once

#include "cial/f_represent.h"

class CFREPRESENTAPPL : public CIAL::CFREPRESENT {
public:
    using CFREPRESENT::CFREPRESENT;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetRE_Vendeur(short value) override;
    void SetRE_Caissier(short value) override;
    void SetRE_DateCreation(PACKEDDATE value) override;
    void SetRE_Acheteur(short value) override;
};
