// The currency table (parameter record 10): free slots stay empty, every
// quotation reaches the account-keeping currency, and the decimals of that
// currency do not shrink once entries exist.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_devise.h"

class CPDEVISEAPPL : public VRACAPPL<CPTA::CPDEVISE> {
public:
    explicit CPDEVISEAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPDEVISE>(database) {}

    void ValidFields() override;
    void Initialize() override;
    void BeforeWrite() override;
    void SetD_Mode(short i0, short value) override;
    void SetN_DeviseCot(short i0, short value) override;
    void SetD_AncDate(short i0, PACKEDDATE value) override;
    void SetD_AncMode(short i0, short value) override;
    void SetN_DeviseAncCot(short i0, short value) override;
    void SetD_CodeRemise(short i0, short value) override;
    void SetD_Euro(short i0, short value) override;

    // 1 when every used currency of the table is quoted, now and before its
    // former-quotation date, in the currency a (numbered from 1), in a's own
    // quotation currency, or in a currency quoted in a; else 0.
    static short CheckDeviseQuotation(const CPTA::CPDEVISE& table, short a);
};

// The number of currencies in use.
inline short GetNbDevises()
{
    return 32;
}
