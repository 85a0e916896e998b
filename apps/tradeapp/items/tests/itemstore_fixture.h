// The item store's tests: the rules tests' shared base of the recording
// back-end, made the company's commercial base, with a family and rows
// written through the generated classes (no rules run).
#pragma once

#include <cstring>

#include "gxtk/text/dates.h"
#include "itembase_test_util.h"
#include "tradestate/databases.h"

namespace itemtest {

class STOREBASE : public rulestest::ITEMBASE {
protected:
    void SetUp() override
    {
        ITEMBASE::SetUp();
        if (HasFatalFailure()) return;
        CommercialDbHandle = db.GetRef();
        AddFamille("FAM");
        vxmodeltest::Notices().clear();
    }
    static PACKEDDATE Today()
    {
        PACKEDDATE d = 0;
        DateToday(&d, nullptr);
        return d;
    }
    // The notices of `kind` on `file` since the last call.
    static size_t NoticesOf(short file, short kind)
    {
        size_t n = 0;
        for (const auto& m : vxmodeltest::Notices()) n += m.file == file && m.message == kind;
        vxmodeltest::Notices().clear();
        return n;
    }
    // Writes a new row of a generated record class after `fill`.
    template <class RECORD, class FILL> RECORD& Add(RECORD& r, FILL fill)
    {
        fill(r);
        r.Write();
        return r;
    }
};

} // namespace itemtest
