// F_LOTFIFO: the lots of items consumed first in, first out (or last in,
// first out), per item, range values and depot. A lot record agrees with
// its item, depot and document lines, keeps its key fields, and an entry
// lot is deleted only while untouched.
#pragma once

#include "cial/f_lotfifo.h"

class CFLOTFIFOAPPL : public CIAL::CFLOTFIFO {
public:
    using CFLOTFIFO::CFLOTFIFO;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetLF_LotEpuise(short value) override;
    void SetLF_MvtStock(short value) override;
};
