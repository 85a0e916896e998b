// F_PROTCIAL: the users of the commercial base. A user has a name; the
// reserved administrator and a user who still has rights records cannot be
// deleted.
#pragma once

#include "cial/f_protcial.h"

class CFPROTCIALAPPL : public CIAL::CFPROTCIAL {
public:
    using CFPROTCIAL::CFPROTCIAL;

    void ValidFields() override;
    void BeforeDelete() override;
};
