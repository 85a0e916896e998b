#include "freedata.h"

#include "gxcore/failinfo.h"
#include "tradebiz/amounts.h"
#include "vodex/intf/vodexintf.h"

VodexCore::tagDEFAUXFIELD FREEDATA::Describe(short base, short file, short n) const
{
    VodexCore::tagDEFAUXFIELD field{};
    FailCbErr(VX_GetAuxDataFStruct(base, file, n, &field));
    return field;
}

void FREEDATA::Extract(short base, short file, short n, void* out) const
{
    FailCbErr(VX_GetAuxDataField(base, file, n, block.data(), out));
}

FREEDATA FreeDataShape(short base, short file)
{
    FREEDATA d;
    FailCbErr(VX_GetAuxDataNbField(base, file, &d.count));
    FailCbErr(VX_GetAuxDataLen(base, file, &d.length));
    return d;
}

FREEDATA ReadFreeData(short base, short file, uint32_t pos)
{
    FREEDATA d = FreeDataShape(base, file);
    if (d.count == 0 || d.length == 0) return d;
    d.block.assign(d.length, 0);
    const short status = VX_GetAuxData(base, file, pos, d.block.data());
    FailCbErr(status);
    // A record without free data reads as every field empty.
    if (status == 1) d.block.assign(d.length, 0);
    return d;
}

double FreeAmountToDisplay(bool accounting, double amount) noexcept
{
    const short c = AccountCurrency(), e = EquivalenceCurrency(), p = AccountingCurrency();
    const bool shown = ShowsEquivalence();
    if (accounting && shown && p != e) return ConvertAmountToParamDevise(amount, e, 0, GetDeviseRate(e, 0));
    if (accounting && !shown && p != c) return ConvertAmountDeviseDated(amount, p, 0, GetDeviseRate(p, 0));
    if (!accounting && shown && c != e) return ConvertAmountDevise(amount, e, 0, GetDeviseRate(e, 0));
    return amount;
}

double FreeAmountFromDisplay(bool accounting, double amount) noexcept
{
    const short c = AccountCurrency(), e = EquivalenceCurrency(), p = AccountingCurrency();
    const bool shown = ShowsEquivalence();
    if (accounting && shown && p != e)
        return ConvertAmountToParamDeviseDated(amount, e, 0, GetDeviseRate(e, 0));
    if (accounting && !shown && p != c) return ConvertAmountDevise(amount, p, 0, GetDeviseRate(p, 0));
    if (!accounting && shown && c != e) return ConvertAmountDeviseDated(amount, e, 0, GetDeviseRate(e, 0));
    return amount;
}
