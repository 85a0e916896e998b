// F_LOTSERIE: lots and serial numbers. The same agreement with item,
// depot and document lines as the FIFO lots, without range values.
#pragma once

#include "cial/f_lotserie.h"

class CFLOTSERIEAPPL : public CIAL::CFLOTSERIE {
public:
    using CFLOTSERIE::CFLOTSERIE;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetAR_Ref(const char* value) override;
    void SetLS_NoSerie(const char* value) override;
    void SetLS_LotEpuise(short value) override;
    void SetLS_MvtStock(short value) override;
};
