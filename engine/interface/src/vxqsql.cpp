// Description queries on the SQL Server and Oracle texts of a description
// set: messages ("CSMG", "COMG"), triggers ("CSTG", "COTG") and constraints
// ("CSCT", "COCT"). They only read; no text is ever run here.
#include <cstring>

#include "gxcore/boundary.h"
#include "vodex/intf/vxq.h"
#include "vxqres.h"

using namespace VodexCore;
using namespace VodexCore::Vxq;

namespace {

constexpr short NOTFOUND = 1;

// The set's description version, then the text resource and its form: true
// for the long form (format number 0x10001 first).
struct TEXTRES {
    RES res;
    bool isLong = false;
};

TEXTRES OpenTexts(HINSTANCE module, short set, const char* type)
{
    const uint32_t version = VDXBREADER(module, set).Version();
    TEXTRES t;
    t.res = Find(module, set, type);
    if (Group(version) == GROUP_LATER) {
        const uint32_t format = t.res.U32(0);
        if (!IsFormatWord(format)) GXCore::ThrowFail(VXERR_BADVERSION);
        t.isLong = format == 0x10001;
    }
    return t;
}

// The n-th NUL-ended string of the text block that starts at `block`.
std::string BlockText(const RES& res, uint32_t block, int32_t n)
{
    if (n < 0) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    uint64_t ofs = block;
    res.At(ofs, 0);
    for (int32_t i = 0; i < n; i++) {
        const void* nul = std::memchr(res.data + ofs, 0, res.size - ofs);
        if (!nul) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        ofs = static_cast<const uint8_t*>(nul) - res.data + 1;
    }
    if (ofs >= res.size) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
    return res.Str(ofs);
}

uint32_t BigEndianCode(const RES& res, uint64_t ofs)
{
    const uint8_t* c = res.At(ofs, 4);
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
}

// ---- Messages -------------------------------------------------------------------

void MessageTable(const TEXTRES& t, uint32_t* count, uint32_t* first)
{
    *count = t.isLong ? t.res.U16(4) : t.res.U16(0);
    *first = t.isLong ? 6 : 2;
}

short MessageCount(HINSTANCE module, short set, const char* type, short* count)
{
    return GXCore::Boundary([&] {
        *count = 0;
        uint32_t n, first;
        MessageTable(OpenTexts(module, set, type), &n, &first);
        *count = short(n);
    });
}

short Message(HINSTANCE module, short set, const char* type, short n, long* number, char* text)
{
    return GXCore::Boundary([&]() -> short {
        const TEXTRES t = OpenTexts(module, set, type);
        uint32_t count, first;
        MessageTable(t, &count, &first);
        if (n < 0 || uint32_t(n) >= count) return NOTFOUND;
        const uint64_t e = first + 8ull * uint32_t(n);
        const uint32_t num = t.res.U32(e);
        const std::string oem = GetRawString(module, set, false, short(t.res.U16(e + 4)));
        CopyName(oem, NAME_WHOLE, text);
        *number = long(num);
        return 0;
    });
}

// ---- Versions -------------------------------------------------------------------

short TextsVersion(HINSTANCE module, short set, const char* type, long* version)
{
    return GXCore::Boundary([&] {
        *version = 0;
        const TEXTRES t = OpenTexts(module, set, type);
        *version = long(t.res.U32(t.isLong ? 4 : 0));
    });
}

// ---- SQL Server triggers --------------------------------------------------------

enum { TRIG_INSERT, TRIG_UPDATE, TRIG_DELETE };

short SqlTrigger(HINSTANCE module, short set, int event, short file, char* text)
{
    return GXCore::Boundary([&]() -> short {
        const TEXTRES t = OpenTexts(module, set, "CSTG");
        const uint32_t first = t.isLong ? 12 : 8;
        const uint32_t block = t.res.U32(t.isLong ? 8 : 4);
        if (block < first) GXCore::ThrowFail(VXERR_BADBLOCKREAD);
        // One entry per file; the entries end where the text block begins.
        const uint32_t entries = (block - first) / 12;
        if (file < 0 || uint32_t(file) >= entries) GXCore::ThrowFail(VXERR_NOSUCHFILE);
        const int32_t n = int32_t(t.res.U32(first + 12ull * uint32_t(file) + 4u * event));
        if (n == -1) {
            text[0] = 0;
            return NOTFOUND;
        }
        CopyText(BlockText(t.res, block, n), text);
        return 0;
    });
}

// ---- Oracle triggers ------------------------------------------------------------

// Columns of an Oracle trigger entry, in stored order.
enum {
    ORA_INSERT_BEFORE,
    ORA_INSERT_AFTER,
    ORA_INSERT_EACH,
    ORA_UPDATE_BEFORE,
    ORA_UPDATE_AFTER,
    ORA_UPDATE_EACH,
    ORA_DELETE_BEFORE,
    ORA_DELETE_AFTER,
    ORA_DELETE_EACH,
};

short OracleTrigger(HINSTANCE module, short set, int column, short file, short n, long* base, char* text)
{
    return GXCore::Boundary([&]() -> short {
        const TEXTRES t = OpenTexts(module, set, "COTG");
        const uint32_t block = t.res.U32(t.isLong ? 8 : 4);
        const uint32_t count = t.res.U16(t.isLong ? 12 : 8);
        const uint32_t first = t.isLong ? 14 : 10;
        if (n < 0) return NOTFOUND;
        short seen = 0;
        for (uint32_t i = 0; i < count; i++) {
            const uint64_t e = first + 42ull * i;
            const int32_t textNo = int32_t(t.res.U32(e + 6 + 4u * column));
            if (t.res.U16(e) != uint16_t(file) || textNo == -1) continue;
            if (seen++ < n) continue;
            const std::string body = BlockText(t.res, block, textNo);
            const uint32_t code = BigEndianCode(t.res, e + 2);
            CopyText(body, text);
            *base = long(code);
            return 0;
        }
        return NOTFOUND;
    });
}

// ---- Constraints ----------------------------------------------------------------

enum { KIND_UNIQUE = 1, KIND_FOREIGN = 2 };

short Constraint(HINSTANCE module, short set, const char* type, uint16_t kind, short n, short* file,
                 long* base, long* value, char* name, char* text)
{
    return GXCore::Boundary([&]() -> short {
        const RES res = Find(module, set, type);
        const uint32_t format = res.U32(0);
        if (!IsFormatWord(format) || n < 0) return NOTFOUND;
        const uint32_t count = res.U16(4);
        const uint32_t block = res.U32(6);
        const uint32_t size = format == 0x10001 ? 20 : 16;
        short seen = 0;
        for (uint32_t i = 0; i < count; i++) {
            const uint64_t e = 10 + uint64_t(size) * i;
            if (res.U16(e + 6) != kind) continue;
            if (seen++ < n) continue;
            const int16_t textNo = int16_t(res.U16(e + 12));
            const std::string body = textNo == -1 ? std::string() : BlockText(res, block, textNo);
            const std::string oemName = GetRawString(module, set, false, short(res.U16(e + 8)));
            const uint32_t code = BigEndianCode(res, e + 2);
            const uint32_t extra = size == 20 ? res.U32(e + 16) : 0;
            CopyText(body, text);
            CopyName(oemName, NAME_WHOLE, name);
            *file = short(res.U16(e));
            if (base) *base = long(code);
            if (value) *value = long(extra);
            return 0;
        }
        return NOTFOUND;
    });
}

} // namespace

extern "C" {

short VXQ_ResGetSqlVers(HINSTANCE module, short set, long* version)
{
    return TextsVersion(module, set, "CSTG", version);
}

short VXQ_ResGetSqlNbMsg(HINSTANCE module, short set, short* count)
{
    return MessageCount(module, set, "CSMG", count);
}

short VXQ_ResGetSqlMsg(HINSTANCE module, short set, short n, long* number, char* text)
{
    return Message(module, set, "CSMG", n, number, text);
}

short VXQ_ResGetSqlTrigInsert(HINSTANCE module, short set, short file, char* text)
{
    return SqlTrigger(module, set, TRIG_INSERT, file, text);
}

short VXQ_ResGetSqlTrigUpdate(HINSTANCE module, short set, short file, char* text)
{
    return SqlTrigger(module, set, TRIG_UPDATE, file, text);
}

short VXQ_ResGetSqlTrigDelete(HINSTANCE module, short set, short file, char* text)
{
    return SqlTrigger(module, set, TRIG_DELETE, file, text);
}

short VXQ_ResGetSqlContrainteUnique(HINSTANCE module, short set, short n, short* file, char* name, char* text)
{
    return Constraint(module, set, "CSCT", KIND_UNIQUE, n, file, nullptr, nullptr, name, text);
}

short VXQ_ResGetSqlContrainteForeign(HINSTANCE module, short set, short n, short* file, long* base,
                                     long* value, char* name, char* text)
{
    return Constraint(module, set, "CSCT", KIND_FOREIGN, n, file, base, value, name, text);
}

short VXQ_ResGetOracleVers(HINSTANCE module, short set, long* version)
{
    return TextsVersion(module, set, "COTG", version);
}

short VXQ_ResGetOracleNbMsg(HINSTANCE module, short set, short* count)
{
    return MessageCount(module, set, "COMG", count);
}

short VXQ_ResGetOracleMsg(HINSTANCE module, short set, short n, long* number, char* text)
{
    return Message(module, set, "COMG", n, number, text);
}

short VXQ_ResGetOracleContrainteUnique(HINSTANCE module, short set, short n, short* file, char* name,
                                       char* text)
{
    return Constraint(module, set, "COCT", KIND_UNIQUE, n, file, nullptr, nullptr, name, text);
}

short VXQ_ResGetOracleContrainteForeign(HINSTANCE module, short set, short n, short* file, long* base,
                                        long* value, char* name, char* text)
{
    return Constraint(module, set, "COCT", KIND_FOREIGN, n, file, base, value, name, text);
}

#define VXQ_ORACLE_TRIGGER(name, column)                                                                     \
    short VXQ_ResGetOracleTrig##name(HINSTANCE module, short set, short file, short n, long* base,           \
                                     char* text)                                                             \
    {                                                                                                        \
        return OracleTrigger(module, set, column, file, n, base, text);                                      \
    }

VXQ_ORACLE_TRIGGER(InsertBefore, ORA_INSERT_BEFORE)
VXQ_ORACLE_TRIGGER(InsertAfter, ORA_INSERT_AFTER)
VXQ_ORACLE_TRIGGER(InsertEach, ORA_INSERT_EACH)
VXQ_ORACLE_TRIGGER(UpdateBefore, ORA_UPDATE_BEFORE)
VXQ_ORACLE_TRIGGER(UpdateAfter, ORA_UPDATE_AFTER)
VXQ_ORACLE_TRIGGER(UpdateEach, ORA_UPDATE_EACH)
VXQ_ORACLE_TRIGGER(DeleteBefore, ORA_DELETE_BEFORE)
VXQ_ORACLE_TRIGGER(DeleteAfter, ORA_DELETE_AFTER)
VXQ_ORACLE_TRIGGER(DeleteEach, ORA_DELETE_EACH)

} // extern "C"
