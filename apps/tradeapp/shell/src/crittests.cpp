// The criteria test by field identifier: the tester of the record's file,
// the tests by kind, the range lists' positions and the free fields.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "critkinds.h"
#include "freedata.h"
#include "gxcore/failinfo.h"
#include "tradebiz/amounts.h"
#include "tradeshell/datahooks.h"
#include "tradeshell/shellhooks.h"
#include "vodex/intf/vodexintf.h"

using namespace hookrec;

namespace {

constexpr uint16_t kFreeFirst = 0x8044;
// Free-field types.
constexpr uint16_t kAuxDate = 3, kAuxReal = 7, kAuxText = 9, kAuxLongDate = 14, kAuxAmount = 20,
                   kAuxList = 22;

} // namespace

namespace crit {

short TestValue(const CRITTEST& c, KIND kind, const void* image, size_t at)
{
    switch (kind) {
    case KIND::TEXT:
        return CritTestText(&c, Text(image, at));
    case KIND::SHORT:
        return CritTestShort(&c, Get<int16_t>(image, at));
    case KIND::SHORT_LESS1:
        return CritTestShort(&c, static_cast<int16_t>(Get<int16_t>(image, at) - 1));
    case KIND::LONG16:
        return CritTestLong(&c, Get<int16_t>(image, at));
    case KIND::LONG32:
        return CritTestLong(&c, Get<int32_t>(image, at));
    case KIND::REAL:
        return CritTestReal(&c, Get<double>(image, at));
    case KIND::AMOUNT:
        return CritTestAmount(c, Get<double>(image, at));
    case KIND::ACCOUNTAMOUNT:
        return CritTestAccountAmount(c, Get<double>(image, at));
    case KIND::YESNO:
        return CritTestBool(&c, Get<int16_t>(image, at));
    case KIND::DATE:
        return CritTestDate(&c, Get<PACKEDDATE>(image, at));
    case KIND::PRODUCTRANGE:
        return CritTestRangePos(c, Get<int16_t>(image, at), ProductRangeByPosition);
    case KIND::QUANTITYRANGE:
        return CritTestRangePos(c, Get<int16_t>(image, at), QuantityRangeByPosition);
    case KIND::TIME: {
        const auto time = Get<TIMEHMS>(image, at);
        return CritTestTime(&c, &time);
    }
    }
    return 0;
}

} // namespace crit

short CritTestAmount(const CRITTEST& crit, double amount)
{
    // Amounts are typed in the equivalence currency when it is not the
    // account currency.
    const short equivalence = EquivalenceCurrency();
    if (equivalence != 0 && AccountCurrency() != equivalence)
        amount = ConvertAmountDevise(amount, equivalence, 0, GetDeviseRate(equivalence, 0));
    return CritTestReal(&crit, amount);
}

short CritTestAccountAmount(const CRITTEST& crit, double amount)
{
    const short equivalence = EquivalenceCurrency();
    if (equivalence != 0 && AccountingCurrency() != equivalence)
        amount = ConvertAmountToParamDevise(amount, equivalence, 0, GetDeviseRate(equivalence, 0));
    return CritTestReal(&crit, amount);
}

short CritTestRangePos(const CRITTEST& crit, int16_t value, const int16_t* table)
{
    // The positions are mapped on a copy: the caller's criterion keeps its
    // own positions for the next row.
    const long from = std::atol(crit.from), to = std::atol(crit.to);
    if (from < 0 || from >= kRangePositions || to < 0 || to >= kRangePositions) return 0;
    CRITTEST mapped = crit;
    std::snprintf(mapped.from, sizeof mapped.from, "%d", table[from]);
    std::snprintf(mapped.to, sizeof mapped.to, "%d", table[to]);
    return CritTestShort(&mapped, value);
}

short CritHookFreeField(const CRITTEST& crit, short base, short file)
{
    const short n = static_cast<short>(crit.fieldId - kFreeFirst);
    FREEDATA shape = FreeDataShape(base, file);
    if (shape.count == 0 || shape.length == 0) return 0;
    uint32_t pos = 0;
    FailCbErr(VX_GetRecordPos(base, file, &pos));
    const FREEDATA d = ReadFreeData(base, file, pos);
    if (n < 0 || n >= d.count) return 0;
    const VodexCore::tagDEFAUXFIELD field = d.Describe(base, file, n);
    std::vector<unsigned char> value(static_cast<size_t>(field.nLen) + 16, 0);
    d.Extract(base, file, n, value.data());
    switch (field.nType) {
    case kAuxDate:
        return CritTestDate(&crit, Get<PACKEDDATE>(value.data(), 0));
    case kAuxReal:
        return CritTestReal(&crit, Get<double>(value.data(), 0));
    case kAuxAmount:
        return base == ShellAccountingBase() ? CritTestAccountAmount(crit, Get<double>(value.data(), 0))
                                             : CritTestAmount(crit, Get<double>(value.data(), 0));
    case kAuxText:
    case kAuxList:
        return CritTestText(&crit, reinterpret_cast<const char*>(value.data()));
    case kAuxLongDate:
        return CritTestLongDate(&crit, Get<LONGDATE>(value.data(), 0));
    default:
        return 1;
    }
}

short CritHookTest(const SEARCHTESTREQUEST& request)
{
    // Each test works on its own copy of the criterion.
    CRITTEST crit = request.crit;
    crit.fieldId = request.fieldId;
    if (!request.record) return 1;
    short answer = -1;
    if (request.dbKind == SEARCH_DB_COMMERCIAL && ShellCommercialBase() >= 0)
        answer = crit::TestCommercial(crit, request.fileNumber, request.record);
    else if (request.dbKind == SEARCH_DB_ACCOUNTING && ShellAccountingBase() >= 0)
        answer = crit::TestAccounting(crit, request.fileNumber, request.record);
    return answer < 0 ? 1 : answer;
}
