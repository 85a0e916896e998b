// F_ARTCLIENT: an item's sale conditions for one customer or one tariff
// category, one link per pair; deleted only while no range, quantity or
// packaging price hangs on it.
#pragma once

#include "cial/f_artclient.h"

class CFARTCLIENTAPPL : public CIAL::CFARTCLIENT {
public:
    using CFARTCLIENT::CFARTCLIENT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAC_Categorie(short value) override;
    void SetAC_PrixTTC(short value) override;
    void SetAC_Arrondi(short value) override;
    void SetAC_QteMont(short value) override;
    void SetEG_Champ(short value) override;
    void SetAC_Devise(short value) override;
    void SetCT_Num(const char* value) override;
    void SetAC_Calcul(short value) override;
    void SetAC_TypeRem(short value) override;
    void SetAC_RefClient(const char* value) override;
    // The item, the quantity/amount range and the customer's account.
    virtual void CheckBeforeWrite();
};
