// F_CAISSECAISSIER: a cashier of a cash desk; both must exist, the
// representative as a cashier, and stay locked while the link is written.
#pragma once

#include "cial/f_caissecaissier.h"

class CFCAISSECAISSIERAPPL : public CIAL::CFCAISSECAISSIER {
public:
    using CFCAISSECAISSIER::CFCAISSECAISSIER;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;

private:
    void LockBoth(bool refuse);
};
