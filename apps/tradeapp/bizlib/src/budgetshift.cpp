// The walks take no lock of their own: the caller holds the accounting file
// while a new fiscal year is written.
#include "tradebiz/budgetshift.h"

#include <cstring>
#include <vector>

#include "cpta/f_budget.h"
#include "cpta/f_compteabudget.h"
#include "cpta/f_compteabudgetg.h"
#include "cpta/f_comptegbudget.h"
#include "cpta/f_comptegbudgeta.h"
#include "cpta/f_cyclecons.h"
#include "cpta/f_cycleobs.h"
#include "cpta/f_etableau.h"
#include "cpta/f_regroupobs.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/window/busy.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

// Six slots of 36 periods of 8 bytes a series; a year is a pair of slots.
constexpr size_t kSlot = 36 * 8;
// Six values of 8 bytes a series of an allocation record.
constexpr size_t kValue = 8;

struct BUDGETFILE {
    short file, index;
    unsigned short size;
    size_t first, second;
    bool allocation;
};

const BUDGETFILE kBudgetFiles[] = {
    {3, 9, CPTA::CFCOMPTEGBUDGET::IMAGE_SIZE, CPTA::CFCOMPTEGBUDGET::Off::CG_BDotation,
     CPTA::CFCOMPTEGBUDGET::Off::CG_BDotationQ, false},
    {4, 10, CPTA::CFCOMPTEGBUDGETA::IMAGE_SIZE, CPTA::CFCOMPTEGBUDGETA::Off::CG_BAVRepart,
     CPTA::CFCOMPTEGBUDGETA::Off::CG_BAVRepartQ, true},
    {7, 22, CPTA::CFCOMPTEABUDGET::IMAGE_SIZE, CPTA::CFCOMPTEABUDGET::Off::CA_BDotation,
     CPTA::CFCOMPTEABUDGET::Off::CA_BDotationQ, false},
    {8, 23, CPTA::CFCOMPTEABUDGETG::IMAGE_SIZE, CPTA::CFCOMPTEABUDGETG::Off::CA_BGVRepart,
     CPTA::CFCOMPTEABUDGETG::Off::CA_BGVRepartQ, true},
    {34, 102, CPTA::CFBUDGET::IMAGE_SIZE, CPTA::CFBUDGET::Off::BD_Dotation, CPTA::CFBUDGET::Off::BD_DotationQ,
     false},
};

struct YEARFILE {
    short file, index;
    unsigned short size;
    size_t year;
    bool stopAtYearZero;
};

const YEARFILE kYearFiles[] = {
    {50, 152, CPTA::CFCYCLEOBS::IMAGE_SIZE, CPTA::CFCYCLEOBS::Off::CO_Exercice, true},
    {51, 153, CPTA::CFREGROUPOBS::IMAGE_SIZE, CPTA::CFREGROUPOBS::Off::RO_Exercice, true},
    {52, 154, CPTA::CFCYCLECONS::IMAGE_SIZE, CPTA::CFCYCLECONS::Off::CC_Exercice, false},
    {53, 155, CPTA::CFETABLEAU::IMAGE_SIZE, CPTA::CFETABLEAU::Off::ET_Exercice, false},
};

void ShiftSeries(unsigned char* series, bool allocation)
{
    if (allocation) {
        // Values 0 to 3 to 2 to 5; values 0 and 1 keep what they held.
        std::memmove(series + 2 * kValue, series, 4 * kValue);
        return;
    }
    std::memmove(series + 2 * kSlot, series, 4 * kSlot);
    std::memset(series, 0, 2 * kSlot);
}

} // namespace

void BudgetYieldToInterface()
{
    BusyPoll();
}

short ShiftBudgetSlots(BUDGETYIELD yield)
{
    try {
        const short base = AccountingBase();
        for (const BUDGETFILE& f : kBudgetFiles) {
            std::vector<unsigned char> image(f.size, 0);
            FailCbErr(VX_Acces(base, VXACC_FIRST, f.index, image.data()));
            while (!VX_GetFI(base, f.file)) {
                ShiftSeries(image.data() + f.first, f.allocation);
                ShiftSeries(image.data() + f.second, f.allocation);
                FailCbErr(VX_Acces(base, VXACC_REWRITE, f.file, image.data()));
                FailCbErr(VX_Acces(base, VXACC_NEXT, f.index, image.data()));
                if (yield) yield();
            }
        }
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

short ShiftBudgetYears(short direction, short level, PACKEDDATE, short, short, BUDGETYIELD yield)
{
    if (direction != 1 || level != 0) return 0;
    // Any failure stops the new year, a positive code as much as a negative.
    return ShiftBudgetSlots(yield);
}

short ShiftObservationYears()
{
    try {
        const short base = AccountingBase();
        for (const YEARFILE& f : kYearFiles) {
            std::vector<unsigned char> image(f.size, 0), left(f.size, 0);
            // Downward, so that a year index raised inside the key is never met twice.
            FailCbErr(VX_Acces(base, VXACC_LAST, f.index, image.data()));
            while (!VX_GetFI(base, f.file)) {
                const short year = Get<short>(image.data(), f.year);
                if (f.stopAtYearZero && year == 0) break;
                left = image;
                Put<short>(image.data(), f.year, static_cast<short>(year + 1));
                FailCbErr(VX_Acces(base, VXACC_REWRITE, f.file, image.data()));
                image = left;
                FailCbErr(VX_Acces(base, VXACC_EQLESSER, f.index, image.data()));
            }
        }
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}
