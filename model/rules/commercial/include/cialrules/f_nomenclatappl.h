// F_NOMENCLAT: the component lines of an item's bill of materials: the
// composed item has one, the range elements fit it, and only a bill of
// kind 1 sends its components out of a depot.
#pragma once

#include "cial/f_nomenclat.h"

class CFNOMENCLATAPPL : public CIAL::CFNOMENCLAT {
public:
    using CFNOMENCLAT::CFNOMENCLAT;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetNO_RefDet(const char* value) override;
    void SetNO_Qte(double value) override;
    void SetNO_Type(short value) override;
    void SetNO_Operation(const char* value) override;
    // update: the references are checked again only when they changed.
    virtual void CheckBeforeWrite(short update);
};
