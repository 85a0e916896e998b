// F_EPROTCIAL: a protection element, one user's right on one menu command.
// The user (F_PROTCIAL, exactly its PR_Nom) is held for modification while
// an element is written, rewritten or deleted; the reserved user of string
// 23012 takes no element.
#pragma once

#include "cial/f_eprotcial.h"

class CFEPROTCIALAPPL : public CIAL::CFEPROTCIAL {
public:
    using CFEPROTCIAL::CFEPROTCIAL;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetEP_Type(short value) override;
    // existing: the element is stored already, its user may be gone.
    virtual void CheckUser(bool existing);
};
