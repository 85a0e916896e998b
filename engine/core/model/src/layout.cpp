// Conversion of one field or one key part between the stored layout and the
// application layout (see layout.h for the invariants).
#include "vodex/core/layout.h"

#include "charcvt.h"
#include "vodex/core/byteorder.h"

namespace VodexCore {

namespace {

typedef void (*CHARFN)(unsigned char*);

bool IsSql(const VXLAYOUT& lay)
{
    return lay.accMode == VXACC_SQL;
}
bool AppIsOem(const VXLAYOUT& lay)
{
    return lay.intf == VXINTF_OEM_P || lay.intf == VXINTF_OEM_C;
}

// Character converters between the stored set of the access mode and the
// application set of the layout; null when both are the same.
CHARFN GetCharFn(const VXLAYOUT& lay)
{
    if (IsSql(lay)) return AppIsOem(lay) ? CharCvt::AnsiToOem : nullptr;
    return AppIsOem(lay) ? CharCvt::MacToOem : CharCvt::MacToAnsi;
}
CHARFN SetCharFn(const VXLAYOUT& lay)
{
    if (IsSql(lay)) return AppIsOem(lay) ? CharCvt::OemToAnsi : nullptr;
    return AppIsOem(lay) ? CharCvt::OemToMac : CharCvt::AnsiToMac;
}

void Chars(unsigned char* p, int n, CHARFN fn)
{
    if (!fn) return;
    for (int i = 0; i < n; ++i) fn(p + i);
}

// A text converted in place from one shape to the other, each character
// through fn: with a length byte (P) or zero-terminated. `max` is the number
// of characters the field holds (its size less one). Getting goes from the
// stored shape to the application's, setting the other way.
void Text(unsigned char* p, int max, bool fromP, bool toP, CHARFN fn)
{
    if (max <= 0) return;
    if (fromP && toP) {
        int n = p[0] < max ? p[0] : max;
        Chars(p + 1, n, fn);
    } else if (fromP) {
        CharCvt::PStrC(p, max, fn);
    } else if (toP) {
        CharCvt::CStrP(p, max, fn);
    } else {
        Chars(p, CharCvt::CLen(p, max), fn);
    }
}

// Application text form of types 8, 10, 12, 13, 17 and 21.
bool AppPascal(const VXLAYOUT& lay)
{
    return lay.intf == VXINTF_ANSI_P || lay.intf == VXINTF_OEM_P;
}
// Application text form of types 9 and 22: a length byte only in layout 3.
bool AppPascalC(const VXLAYOUT& lay)
{
    return lay.intf == VXINTF_OEM_P;
}

void CvtNumbers(short type, unsigned char* p, unsigned short size)
{
    switch (type) {
    case VXTYPE_SHORT:
    case VXTYPE_USHORT:
        if (size >= 2) Swap16(p);
        break;
    case VXTYPE_LONG:
    case VXTYPE_FLOAT:
    case VXTYPE_ULONG:
    case VXTYPE_ULONG2:
        if (size >= 4) Swap32(p);
        break;
    case VXTYPE_DOUBLE:
    case VXTYPE_DOUBLE2:
        if (size >= 8) Swap64(p);
        break;
    case VXTYPE_TIME:
        if (size >= 6) {
            Swap16(p);
            Swap16(p + 2);
            Swap16(p + 4);
        }
        break;
    }
}

// Long text beyond 256 bytes: a 16-bit length, then zero-terminated text
// that stays zero-terminated in every layout.
void CvtLongText(unsigned char* p, unsigned short size, const VXLAYOUT& lay, bool get)
{
    if (size < 3) return;
    if (!IsSql(lay)) Swap16(p);
    CHARFN fn = get ? GetCharFn(lay) : SetCharFn(lay);
    Chars(p + 2, CharCvt::CLen(p + 2, size - 3), fn);
}

void CvtVariant(unsigned char* p, unsigned short size, const VXLAYOUT& lay, bool get)
{
    if (size < 2) return;
    if (p[1] == 0) {
        if (!IsSql(lay) && size >= 10) Swap64(p + 2);
    } else if (p[1] == 1) {
        Chars(p + 2, size - 2, get ? GetCharFn(lay) : SetCharFn(lay));
    }
}

void GetDate(unsigned char* p, const VXLAYOUT& lay)
{
    if (!IsSql(lay)) Swap16(p);
    if (lay.intf != VXINTF_ANSI_C) CharCvt::DateToDay(p);
}
void SetDate(unsigned char* p, const VXLAYOUT& lay)
{
    if (lay.intf != VXINTF_ANSI_C) CharCvt::DayToDate(p);
    if (!IsSql(lay)) Swap16(p);
}

} // namespace

void VxScramble(unsigned char* p, unsigned short size, short accMode)
{
    if (size < 1) return;
    if (accMode == VXACC_SQL) {
        int n = CharCvt::CLen(p, size - 1);
        for (int i = 0; i < n; ++i) p[i] ^= VX_SCRAMBLE_MASK;
    } else {
        int n = p[0] < size - 1 ? p[0] : size - 1;
        for (int i = 1; i <= n; ++i) p[i] ^= VX_SCRAMBLE_MASK;
    }
}

namespace {

// Both directions in one table: get turns the stored form into the
// application's, set the reverse. Each step is its own inverse or has a
// twin; the scrambled text runs its two steps in mirror order.
void CvtField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay, bool get)
{
    if (size == 0) return;
    auto text = [&](bool storedP, bool appP) {
        if (get)
            Text(p, size - 1, storedP, appP, GetCharFn(lay));
        else
            Text(p, size - 1, appP, storedP, SetCharFn(lay));
    };
    auto pascalText = [&] { text(!IsSql(lay), AppPascal(lay)); };
    switch (type) {
    case VXTYPE_SHORT:
    case VXTYPE_USHORT:
    case VXTYPE_LONG:
    case VXTYPE_FLOAT:
    case VXTYPE_ULONG:
    case VXTYPE_ULONG2:
    case VXTYPE_DOUBLE:
    case VXTYPE_DOUBLE2:
    case VXTYPE_TIME:
        if (!IsSql(lay)) CvtNumbers(type, p, size);
        break;
    case VXTYPE_DATE:
        if (size >= 2) get ? GetDate(p, lay) : SetDate(p, lay);
        break;
    case VXTYPE_CHAR:
        Chars(p, size, get ? GetCharFn(lay) : SetCharFn(lay));
        break;
    case VXTYPE_PSTR:
    case VXTYPE_PSTRLEN:
    case VXTYPE_PSTR2:
        pascalText();
        break;
    case VXTYPE_LONGTEXT:
        if (size <= 256)
            pascalText();
        else
            CvtLongText(p, size, lay, get);
        break;
    case VXTYPE_SCRAMBLED:
        if (get) VxScramble(p, size, lay.accMode);
        pascalText();
        if (!get) VxScramble(p, size, lay.accMode);
        break;
    case VXTYPE_CSTR:
    case VXTYPE_AUXCSTR:
        text(false, AppPascalC(lay));
        break;
    case VXTYPE_PATH:
        text(false, AppPascal(lay));
        break;
    case VXTYPE_VARIANT:
        CvtVariant(p, size, lay, get);
        break;
    default: // 5 raw bytes, 11 and anything unknown: left as they are
        break;
    }
}

} // namespace

void VxCvtGetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    CvtField(type, p, size, lay, true);
}

void VxCvtSetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    CvtField(type, p, size, lay, false);
}

namespace {

// Key part type -> the field conversion it uses (0: none).
short KeyPartFieldType(short keyType)
{
    switch (keyType) {
    case 1:
    case 11:
    case 22:
    case 23:
        return VXTYPE_SHORT;
    case 2:
    case 12:
    case 24:
    case 25:
    case 4:
    case 14:
    case 8:
    case 18:
        return VXTYPE_LONG;
    case 5:
    case 15:
        return VXTYPE_DOUBLE;
    case 9:
    case 19:
        return VXTYPE_TIME;
    case 3:
    case 13:
        return VXTYPE_DATE;
    case 26:
    case 27:
        return VXTYPE_CHAR;
    case 0:
    case 10:
    case 6:
    case 16:
    case 7:
    case 17:
        return VXTYPE_PSTR;
    default: // 20, 21 and unknown codes: raw bytes
        return 0;
    }
}

} // namespace

void VxCvtGetKeyPart(short keyType, unsigned char* p, unsigned short len, const VXLAYOUT& lay)
{
    if (short t = KeyPartFieldType(keyType)) VxCvtGetField(t, p, len, lay);
}

void VxCvtSetKeyPart(short keyType, unsigned char* p, unsigned short len, const VXLAYOUT& lay)
{
    if (short t = KeyPartFieldType(keyType)) VxCvtSetField(t, p, len, lay);
}

} // namespace VodexCore
