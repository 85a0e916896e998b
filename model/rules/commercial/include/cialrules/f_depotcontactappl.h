// F_DEPOTCONTACT: the contacts of a depot. A contact is written only for an
// existing depot, which stays locked, and never moves to another; it can
// still be updated or deleted once its depot is gone.
#pragma once

#include "cial/f_depotcontact.h"

class CFDEPOTCONTACTAPPL : public CIAL::CFDEPOTCONTACT {
public:
    using CFDEPOTCONTACT::CFDEPOTCONTACT;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetN_Service(short value) override;

    // Locks the depot; a missing one refuses a write only.
    virtual void LockDepot(bool update);
    virtual void CheckSameDepot(const CIAL::CFDEPOTCONTACT& old);
};
