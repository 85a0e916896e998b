// F_REGREVISION, F_REGTAXE: the revision note and the tax register line of
// a general entry. Both belong to an existing entry, held with its period
// while they are written or deleted; a register line names existing third
// parties, tax accounts and tax codes and keeps its period.
#pragma once

#include "cpta/f_regrevision.h"
#include "cpta/f_regtaxe.h"

class CFREGREVISIONAPPL : public CPTA::CFREGREVISION {
public:
    using CFREGREVISION::CFREGREVISION;

    void ValidFields() override;
    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetRR_Debut(PACKEDDATE value) override;
    void SetRR_Fin(PACKEDDATE value) override;
    void SetRR_DateRev(PACKEDDATE value) override;
    void SetRR_DateCont(PACKEDDATE value) override;
};

class CFREGTAXEAPPL : public CPTA::CFREGTAXE {
public:
    using CFREGTAXE::CFREGTAXE;

    void BeforeWrite() override;
    void BeforeUpdate() override;
    void BeforeDelete() override;
    void SetRT_Type(short value) override;
    void SetRT_DateReg(PACKEDDATE value) override;
    void SetRT_DatePiece(PACKEDDATE value) override;
    void SetCT_Num(const char* value) override;
    void SetTA_Provenance(short i0, short value) override;
    void SetCG_Num(short i0, const char* value) override;
    void SetTA_TTaux(short i0, short value) override;
    void SetTA_Code(short i0, const char* value) override;
    void SetJM_Date(PACKEDDATE value) override;
};
