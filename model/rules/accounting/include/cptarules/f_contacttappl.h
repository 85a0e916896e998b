// F_CONTACTT: contacts of an account of a third party.
#pragma once

#include "cpta/f_contactt.h"

class CFCONTACTTAPPL : public CPTA::CFCONTACTT {
public:
    using CFCONTACTT::CFCONTACTT;

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetCT_Num(const char* value) override;
    void SetN_Service(short value) override;
};
