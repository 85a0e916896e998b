// F_TICKETARCHIVE: archived counter-sale tickets. The cash desk, the
// customer and the cashier exist; a ticket stays while it has lines or
// payments.
#pragma once

#include "cial/f_ticketarchive.h"

class CFTICKETARCHIVEAPPL : public CIAL::CFTICKETARCHIVE {
public:
    using CFTICKETARCHIVE::CFTICKETARCHIVE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    // update: only what changed from the stored ticket is tested again.
    virtual void CheckReferences(bool update);
};
