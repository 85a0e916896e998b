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

// Text shapes: stored with a length byte or zero-terminated; application with
// a length byte or zero-terminated. `max` is the number of characters the
// field holds (its size less one).
void GetText(unsigned char* p, int max, bool storedP, bool appP, const VXLAYOUT& lay)
{
    if (max <= 0) return;
    CHARFN fn = GetCharFn(lay);
    if (storedP && appP) {
        int n = p[0] < max ? p[0] : max;
        Chars(p + 1, n, fn);
    } else if (storedP) {
        CharCvt::PStrC(p, max, fn);
    } else if (appP) {
        CharCvt::CStrP(p, max, fn);
    } else {
        Chars(p, CharCvt::CLen(p, max), fn);
    }
}
void SetText(unsigned char* p, int max, bool storedP, bool appP, const VXLAYOUT& lay)
{
    if (max <= 0) return;
    CHARFN fn = SetCharFn(lay);
    if (storedP && appP) {
        int n = p[0] < max ? p[0] : max;
        Chars(p + 1, n, fn);
    } else if (storedP) {
        CharCvt::CStrP(p, max, fn);
    } else if (appP) {
        CharCvt::PStrC(p, max, fn);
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

void GetPascalField(unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    GetText(p, size - 1, !IsSql(lay), AppPascal(lay), lay);
}
void SetPascalField(unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    SetText(p, size - 1, !IsSql(lay), AppPascal(lay), lay);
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

void VxCvtGetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    if (size == 0) return;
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
        if (size >= 2) GetDate(p, lay);
        break;
    case VXTYPE_CHAR:
        Chars(p, size, GetCharFn(lay));
        break;
    case VXTYPE_PSTR:
    case VXTYPE_PSTRLEN:
    case VXTYPE_PSTR2:
        GetPascalField(p, size, lay);
        break;
    case VXTYPE_LONGTEXT:
        if (size <= 256)
            GetPascalField(p, size, lay);
        else
            CvtLongText(p, size, lay, true);
        break;
    case VXTYPE_SCRAMBLED:
        VxScramble(p, size, lay.accMode);
        GetPascalField(p, size, lay);
        break;
    case VXTYPE_CSTR:
    case VXTYPE_AUXCSTR:
        GetText(p, size - 1, false, AppPascalC(lay), lay);
        break;
    case VXTYPE_PATH:
        GetText(p, size - 1, false, AppPascal(lay), lay);
        break;
    case VXTYPE_VARIANT:
        CvtVariant(p, size, lay, true);
        break;
    default: // 5 raw bytes, 11 and anything unknown: left as they are
        break;
    }
}

void VxCvtSetField(short type, unsigned char* p, unsigned short size, const VXLAYOUT& lay)
{
    if (size == 0) return;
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
        if (size >= 2) SetDate(p, lay);
        break;
    case VXTYPE_CHAR:
        Chars(p, size, SetCharFn(lay));
        break;
    case VXTYPE_PSTR:
    case VXTYPE_PSTRLEN:
    case VXTYPE_PSTR2:
        SetPascalField(p, size, lay);
        break;
    case VXTYPE_LONGTEXT:
        if (size <= 256)
            SetPascalField(p, size, lay);
        else
            CvtLongText(p, size, lay, false);
        break;
    case VXTYPE_SCRAMBLED:
        SetPascalField(p, size, lay);
        VxScramble(p, size, lay.accMode);
        break;
    case VXTYPE_CSTR:
    case VXTYPE_AUXCSTR:
        SetText(p, size - 1, false, AppPascalC(lay), lay);
        break;
    case VXTYPE_PATH:
        SetText(p, size - 1, false, AppPascal(lay), lay);
        break;
    case VXTYPE_VARIANT:
        CvtVariant(p, size, lay, false);
        break;
    default:
        break;
    }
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
