// The rule every application class of a parameter record shares, in both
// databases: a parameter record is never deleted. The generated and the
// hand-written parameter-record classes derive from VRACAPPL<their record
// class>.
#pragma once

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/objdatabase.h"

template <class RECORD> class VRACAPPL : public RECORD {
public:
    explicit VRACAPPL(VodexObjet::CVXDATABASE* database) : RECORD(database) {}

    // The engine's coherence message, no table: nothing asks for more.
    void BeforeDelete() override { FailCoherErr(GXCore::VXERR_COHER, nullptr); }
};
