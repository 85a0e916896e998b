// The rights of the logged user derived for the commands that depend on
// others once the company file is open: a dependent command is never less
// restricted than its parent, and a parent whose dependents are all
// unreadable is withdrawn.
//
// Rights rank from least to most restrictive 0 (all), 3 (no delete),
// 1 (no write), 2 (no read): ProtCompareRights orders them.
#include <initializer_list>
#include <vector>

#include "gxcore/failinfo.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/toolkit.h"
#include "tradeshell/company.h"
#include "tradeshell/registry.h"
#include "tradestate/databases.h"

namespace {

// The marker kept with a derived right.
enum : int16_t { kMarkerLocal = 0, kMarkerParent = 1 };

void Apply(uint16_t command, int16_t marker, int16_t right)
{
    FailOSErr(ProtApplyRight(ModGetMainWindow(), CommercialDbHandle, command, marker, right));
}

void Withdraw(uint16_t command, int16_t marker)
{
    Apply(command, marker, PROT_NOREAD);
}

// Each child no more restrictive than the parent gets the parent's right.
void Cap(uint16_t parent, std::initializer_list<uint16_t> children, int16_t marker)
{
    for (uint16_t child : children) {
        const int16_t right = ProtGetRight(parent);
        if (ProtCompareRights(ProtGetRight(child), right) <= 0 && right != ProtGetRight(child))
            Apply(child, marker, right);
    }
}

void CapRange(uint16_t parent, uint16_t first, uint16_t last, int16_t marker)
{
    for (unsigned c = first; c <= last; ++c) Cap(parent, {static_cast<uint16_t>(c)}, marker);
}

bool AnyReadable(std::initializer_list<uint16_t> commands)
{
    for (uint16_t c : commands)
        if (ProtCanRead(c)) return true;
    return false;
}

// The customer (0) or supplier (1) account inquiry: built with the
// inquiries; until then it refuses nothing.
bool AccountInquiryAllowed(int)
{
    return true;
}

} // namespace

void LockParentIfNoChild(uint16_t parent, uint16_t first, uint16_t last)
{
    if (ProtAllDeniedInRange(first, last)) Withdraw(parent, kMarkerParent);
}

void DeriveCommandRights()
{
    // 1.
    Cap(0x830B, {0x2F40, 0x2F42}, kMarkerParent);
    Withdraw(0x2F41, kMarkerParent);
    // 2.
    Cap(0x8105, {0x1001, 0x1002, 0x1005, 0x1003, 0x1004, 0x1006, 0x100A, 0x100B}, kMarkerParent);
    if (!AnyReadable({0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x100A, 0x100B}))
        Withdraw(0x8105, kMarkerParent);
    Cap(0x8301, {0x1201, 0x1202, 0x1203}, kMarkerParent);
    Cap(0x830F, {0x1350, 0x1351}, kMarkerParent);
    Cap(0x8113, {0x8114, 0x8115}, kMarkerParent);
    Cap(0x8302, {0x1301, 0x1302, 0x1303, 0x1304, 0x1306, 0x1307}, kMarkerParent);
    CapRange(0x8305, 0x1401, 0x140A, kMarkerParent);
    CapRange(0x8306, 0x1501, 0x1509, kMarkerParent);
    CapRange(0x8801, 0x1601, 0x1605, kMarkerParent);
    CapRange(0x8802, 0x1701, 0x1703, kMarkerParent);
    CapRange(0x8805, 0x2A01, 0x2A03, kMarkerParent);
    CapRange(0x830E, 0x2E01, 0x2E03, kMarkerParent);
    Cap(0x830A, {0x2F30, 0x2F31}, kMarkerParent); // the parent's right is read again for each
    Cap(0x8501, {0x1801, 0x1802, 0x1803, 0x1808, 0x1804, 0x1805, 0x1806, 0x1807}, kMarkerParent);
    CapRange(0x8502, 0x1901, 0x1907, kMarkerParent);
    Cap(0x8503, {0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2007, 0x2006}, kMarkerParent);
    Cap(0x8552, {0x2005, 0x2007, 0x2006}, kMarkerParent);
    CapRange(0x8550, 0x3011, 0x3016, kMarkerParent);
    // 3.
    if (!ProtCanWrite(0x1802) || !ProtCanWrite(0x1808)) Withdraw(0x8561, kMarkerLocal);
    if (!ProtCanWrite(0x1808)) Withdraw(0x8562, kMarkerLocal);
    // 4.
    Cap(0x8510, {0x2401, 0x2402}, kMarkerLocal);
    if (!AccountInquiryAllowed(0)) Withdraw(0x2402, kMarkerLocal);
    LockParentIfNoChild(0x8510, 0x2401, 0x2402);
    Cap(0x7580, {0x2403, 0x2404}, kMarkerLocal);
    if (!AccountInquiryAllowed(1)) Withdraw(0x2404, kMarkerLocal);
    LockParentIfNoChild(0x7580, 0x2403, 0x2404);
    CapRange(0x8511, 0x2501, 0x2503, kMarkerLocal);
    LockParentIfNoChild(0x8511, 0x2501, 0x2503);
    CapRange(0x8512, 0x2F01, 0x2F05, kMarkerLocal);
    LockParentIfNoChild(0x8512, 0x2F01, 0x2F05);
    Cap(0x8567, {0x2F09, 0x2F0A}, kMarkerLocal);
    LockParentIfNoChild(0x8567, 0x2F09, 0x2F0A);
    CapRange(0x8555, 0x3135, 0x3137, kMarkerLocal);
    LockParentIfNoChild(0x8555, 0x3135, 0x3137);
    Cap(0x8553, {0x313A, 0x313B}, kMarkerLocal);
    LockParentIfNoChild(0x8553, 0x313A, 0x313B);
    // 5.
    static const uint16_t kDocPairs[][3] = {
        {0x1801, 0x2C01, 0x2C02}, {0x1802, 0x2C03, 0x2C04}, {0x1808, 0x2C0D, 0x2C0E},
        {0x1803, 0x2C05, 0x2C06}, {0x1804, 0x2C07, 0x2C08}, {0x1805, 0x2C09, 0x2C0A},
        {0x1806, 0x2C0B, 0x2C0C}, {0x1901, 0x2D01, 0x2D02}, {0x1902, 0x2D03, 0x2D04},
        {0x1903, 0x2D05, 0x2D06}, {0x1904, 0x2D07, 0x2D08}, {0x1905, 0x2D09, 0x2D0A},
        {0x1906, 0x2D0B, 0x2D0C}, {0x3011, 0x3101, 0x3102}, {0x3012, 0x3103, 0x3104},
        {0x3013, 0x3105, 0x3106}, {0x3014, 0x3107, 0x3108}, {0x3015, 0x3109, 0x3110},
        {0x3016, 0x3111, 0x3112},
    };
    for (const auto& p : kDocPairs) Cap(p[0], {p[1], p[2]}, kMarkerLocal);
    // 6. to 8.
    CapRange(0x850B, 0x2601, 0x2604, kMarkerLocal);
    LockParentIfNoChild(0x850B, 0x2601, 0x2604);
    CapRange(0x8522, 0x2801, 0x2804, kMarkerParent);
    CapRange(0x8523, 0x2901, 0x2904, kMarkerParent);
    Cap(0x8314, {0x3000, 0x3001}, kMarkerLocal);
}
