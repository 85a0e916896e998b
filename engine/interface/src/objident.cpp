// External identifiers of records and log entries: the GUID form (one part,
// the 16 bytes of a GUID, text "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}") and
// the key form (the parts of the file's external-identifier index, laid one
// after the other in the identifier buffer, in application layout).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <objbase.h>

#include "objbridge.h"

namespace VodexCore::ObjBridge {

namespace {

constexpr int GUIDTEXTLEN = 38;
constexpr size_t IDENTBYTES = 32;

struct PART {
    size_t offset;
    unsigned len;
    unsigned type;
};

// Part n of the file's external-identifier index; false beyond the last.
bool LocatePart(CVXFILE& file, short n, PART* part)
{
    const short index = file.GetExternalIdentifiantIndex().GetIndexNum();
    tagDEFSSINDEX parts[16] = {};
    short last = 0;
    Check(VX_GetIndexDesc(file.GetDatabase().GetRef(), index, parts, &last));
    if (n < 0 || n > last) return false;
    size_t offset = 0;
    for (short i = 0; i < n; ++i) offset += parts[i].nLen;
    // Identifiers travel in 32-byte buffers: a part beyond them is not read.
    if (offset + parts[n].nLen > IDENTBYTES) return false;
    part->offset = offset;
    part->len = parts[n].nLen;
    part->type = parts[n].nType;
    return true;
}

template <class T> T Get(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T> void Put(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

void PartToText(const PART& part, const unsigned char* p, char* text)
{
    text[0] = 0;
    switch (part.type) {
    case 0:
    case 6:
    case 7:
    case 10:
    case 16:
    case 17: {
        size_t n = 0;
        while (n < part.len && p[n]) ++n;
        std::memcpy(text, p, n);
        text[n] = 0;
        break;
    }
    case 1:
    case 11:
        std::sprintf(text, "%d", Get<int16_t>(p));
        break;
    case 22:
    case 23:
        std::sprintf(text, "%u", static_cast<unsigned>(Get<uint16_t>(p)));
        break;
    case 2:
    case 12:
    case 24:
    case 25:
        std::sprintf(text, "%ld", static_cast<long>(Get<int32_t>(p)));
        break;
    case 3:
    case 13: {
        const unsigned v = Get<uint16_t>(p);
        if (v) std::sprintf(text, "%04u-%02u-%02u", (v >> 9) + 1900, (v >> 5) & 0x0F, v & 0x1F);
        break;
    }
    case 8:
    case 18: {
        const uint32_t v = Get<uint32_t>(p);
        if (v)
            std::sprintf(text, "%04u-%02u-%02u", static_cast<unsigned>(v >> 16),
                         static_cast<unsigned>((v >> 8) & 0xFF), static_cast<unsigned>(v & 0xFF));
        break;
    }
    case 9:
    case 19:
        std::sprintf(text, "%02d%02d%02d", Get<int16_t>(p + 4), Get<int16_t>(p + 2), Get<int16_t>(p));
        break;
    case 26:
    case 27:
        std::memcpy(text, p, part.len);
        text[part.len] = 0;
        break;
    default:
        break;
    }
}

bool ParseDate(const char* text, int* y, int* m, int* d)
{
    return std::sscanf(text, "%d-%d-%d", y, m, d) == 3;
}

// Two decimal digits at text[at] (fewer when the text ends).
int TwoDigits(const char* text, size_t at)
{
    const size_t len = std::strlen(text);
    if (at >= len) return 0;
    char digits[3] = {text[at], at + 1 < len ? text[at + 1] : '\0', '\0'};
    return std::atoi(digits);
}

void TextToPart(const PART& part, const char* text, unsigned char* p)
{
    switch (part.type) {
    case 0:
    case 6:
    case 7:
    case 10:
    case 16:
    case 17: {
        size_t n = std::strlen(text);
        if (n > part.len) n = part.len;
        std::memset(p, 0, part.len);
        std::memcpy(p, text, n);
        break;
    }
    case 1:
    case 11:
    case 22:
    case 23:
        Put<uint16_t>(p, static_cast<uint16_t>(std::strtol(text, nullptr, 10)));
        break;
    case 2:
    case 12:
    case 24:
    case 25:
        Put<uint32_t>(p, static_cast<uint32_t>(std::strtoll(text, nullptr, 10)));
        break;
    case 3:
    case 13: {
        int y = 0, m = 0, d = 0;
        uint16_t v = 0;
        if (text[0] && ParseDate(text, &y, &m, &d))
            v = static_cast<uint16_t>(((y - 1900) << 9) | ((m & 0x0F) << 5) | (d & 0x1F));
        Put<uint16_t>(p, v);
        break;
    }
    case 8:
    case 18: {
        int y = 0, m = 0, d = 0;
        uint32_t v = 0;
        if (text[0] && ParseDate(text, &y, &m, &d))
            v = (static_cast<uint32_t>(y) << 16) | ((m & 0xFF) << 8) | (d & 0xFF);
        Put<uint32_t>(p, v);
        break;
    }
    case 9:
    case 19:
        std::memset(p, 0, part.len);
        Put<int16_t>(p + 4, static_cast<int16_t>(TwoDigits(text, 0)));
        Put<int16_t>(p + 2, static_cast<int16_t>(TwoDigits(text, 2)));
        Put<int16_t>(p, static_cast<int16_t>(TwoDigits(text, 4)));
        break;
    case 26:
    case 27:
        std::memcpy(p, text, part.len);
        break;
    default:
        break;
    }
}

} // namespace

bool IsZeroGuid(const void* bytes)
{
    static const unsigned char zero[16] = {};
    return std::memcmp(bytes, zero, sizeof zero) == 0;
}

void GuidToText(const GUID& guid, char* text)
{
    wchar_t wide[GUIDTEXTLEN + 1] = {};
    text[0] = 0;
    if (!StringFromGUID2(guid, wide, GUIDTEXTLEN + 1)) return;
    if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, text, GUIDTEXTLEN + 1, nullptr, nullptr)) text[0] = 0;
}

bool GuidFromText(const char* text, GUID* guid)
{
    if (!text || std::strlen(text) != GUIDTEXTLEN) return false;
    wchar_t wide[GUIDTEXTLEN + 1] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, text, -1, wide, GUIDTEXTLEN + 1)) return false;
    return SUCCEEDED(IIDFromString(wide, guid));
}

short IdentNbPart(CVXFILE& file)
{
    if (!file.HasExternalIdentifiant()) return 1;
    const short index = file.GetExternalIdentifiantIndex().GetIndexNum();
    tagDEFSSINDEX parts[16] = {};
    short last = 0;
    Check(VX_GetIndexDesc(file.GetDatabase().GetRef(), index, parts, &last));
    return static_cast<short>(last + 1);
}

void IdentPartText(CVXFILE& file, const void* ident, short part, char* text)
{
    text[0] = 0;
    if (!file.HasExternalIdentifiant()) {
        if (part != 0) return;
        GUID g;
        std::memcpy(&g, ident, sizeof g);
        GuidToText(g, text);
        return;
    }
    PART p;
    if (!LocatePart(file, part, &p)) return;
    PartToText(p, static_cast<const unsigned char*>(ident) + p.offset, text);
}

void IdentPartBytes(CVXFILE& file, const void* ident, short part, void* value)
{
    if (!file.HasExternalIdentifiant()) {
        if (part == 0) std::memcpy(value, ident, 16);
        return;
    }
    PART p;
    if (!LocatePart(file, part, &p)) return;
    std::memcpy(value, static_cast<const unsigned char*>(ident) + p.offset, p.len);
}

void IdentSetPartText(CVXFILE& file, void* ident, short part, const char* text)
{
    if (!file.HasExternalIdentifiant()) {
        GUID g;
        if (part == 0 && GuidFromText(text, &g)) std::memcpy(ident, &g, sizeof g);
        return;
    }
    PART p;
    if (!LocatePart(file, part, &p)) return;
    TextToPart(p, text ? text : "", static_cast<unsigned char*>(ident) + p.offset);
}

void IdentSetPartBytes(CVXFILE& file, void* ident, short part, const void* value)
{
    if (!file.HasExternalIdentifiant()) {
        if (part == 0) std::memcpy(ident, value, 16);
        return;
    }
    PART p;
    if (!LocatePart(file, part, &p)) return;
    std::memcpy(static_cast<unsigned char*>(ident) + p.offset, value, p.len);
}

} // namespace VodexCore::ObjBridge
