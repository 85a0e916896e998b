// F_PROTCPTA, F_EPROTCPTA: users of the accounting base and their rights.
// A user with rights is kept, and the reserved user always, which never
// gets rights; a right belongs to an existing user that it holds while it
// is written.
#pragma once

#include "cpta/f_eprotcpta.h"
#include "cpta/f_protcpta.h"

class CFPROTCPTAAPPL : public CPTA::CFPROTCPTA {
public:
    using CFPROTCPTA::CFPROTCPTA;

    void ValidFields() override;
    void BeforeDelete() override;
    void SetPR_Pwd(const char* value) override;
};

class CFEPROTCPTAAPPL : public CPTA::CFEPROTCPTA {
public:
    using CFEPROTCPTA::CFEPROTCPTA;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEP_Menu(short value) override;
    void SetEP_Type(short value) override;
};
