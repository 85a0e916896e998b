// F_ARTGAMME: the elements of an item's first or second range. An element
// belongs to a range the item has, never moves to another item or range,
// and is deleted only while no combination, stock, component, price or
// line uses it.
#pragma once

#include "cial/f_artgamme.h"

class CFARTGAMMEAPPL : public CIAL::CFARTGAMME {
public:
    using CFARTGAMME::CFARTGAMME;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetAG_Type(short value) override;
    // The item exists and has the range of AG_Type.
    virtual void CheckBeforeWrite();
};
