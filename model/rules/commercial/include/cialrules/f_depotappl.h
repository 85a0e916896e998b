// F_DEPOT: storage depots. Names and codes are unique, one depot at most is
// principal, and a depot is deleted only when nothing in either base names
// it (the principal one only as the last depot).
#pragma once

#include "cial/f_depot.h"

class CFDEPOTAPPL : public CIAL::CFDEPOT {
public:
    using CFDEPOT::CFDEPOT;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetDE_Principal(short value) override;
    void SetDE_CatCompta(short value) override;

private:
    void CheckName();
    void CheckCode();
    void CheckPrincipal();
};
