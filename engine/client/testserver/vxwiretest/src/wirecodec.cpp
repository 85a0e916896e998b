// The opcode table and the field codec of the wire protocol (wirecodec.h).
#include "vxwiretest/wirecodec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VxWire {

namespace {

#define LOGENTRY "u16 u32 u32 u16 u16 u32 guid u32 x32"
#define READREPLY "u16 mark *"

// Every opcode in use (1 to 108 but 2 and 100), request and reply layouts.
const WIREOP g_ops[] = {
    {1, "Connect", "u32 t34 t34 u16 u32 u16", "u16"},
    {3, "Open", "t260 u16", "u16 u16 u16"},
    {4, "Ferme", "", ""},
    {5, "LitVrac", "u16 u16", "*"},
    {6, "EcritVrac", "u16 u16 *", ""},
    {7, "ReadSearch", "u16 u16 *", READREPLY},
    {8, "TestKey", "u16 *", ""},
    {9, "ReadFirst", "u16 u16", READREPLY},
    {10, "ReadLast", "u16 u16", READREPLY},
    {11, "ReadPrevious", "u16 u16 mark", READREPLY},
    {12, "ReadNext", "u16 u16 mark", READREPLY},
    {13, "WriteRecord", "u16 *", "mark *"},
    {14, "UpdateRecord", "u16 mark *", "mark u16"},
    {15, "DeleteRecord", "u16 mark", "mark"},
    {16, "GetBaseFree", "", "u32"},
    {17, "SetBaseLen", "u32", "u32"},
    {18, "SetRecordPos", "u16 u32 u16", "mark *"},
    {19, "GetDirect", "u16 u32", "u16 u32 u16 u16 *"},
    {20, "LectNb", "u16 u32 u16", READREPLY},
    {21, "GetNbElem", "u16 u16", "u32"},
    {22, "Count", "u16 s32 s32", "u32"},
    {23, "LastFirst", "u16 s32", "u16"},
    {24, "GetRelative", "u16 s32 u16 mark", "u16 mark u32 *"},
    {25, "NewIndex", "u16 u16 s32 s32 u16 u16 *", "u16"},
    {26, "AddIndex", "u16 u32 *", ""},
    {27, "DisposeIndex", "u16", ""},
    {28, "SetBaseMode", "u16", ""},
    {29, "GetUserNb", "", "u16"},
    {30, "LockFile", "u16 u16", ""},
    {31, "UnLockFile", "u16 u16", ""},
    {32, "LockRecord", "u16 u16 u32", ""},
    {33, "UnLockRecord", "u16 u16 u32", ""},
    {34, "LockVrac", "u16 u16", ""},
    {35, "UnLockVrac", "u16 u16", ""},
    {36, "IsFileLockDl", "u16", "u16"},
    {37, "IsFileLockMo", "u16", "u16"},
    {38, "IsRecLockMo", "u16 u32", "u16"},
    {39, "Notify", "u16 u16 u16 u16 u32", ""},
    {40, "Poll", "", "u16 u16 u16 u32 u16 u32"},
    {41, "IndexAnswer", "u16 u16 u16 *", READREPLY},
    {42, "Cancel", "", ""},
    {43, "GetModif", "", "u32"},
    {44, "NewFile", "u16 u16 *", "u16[16] u16"},
    {45, "DisposeFile", "u16", ""},
    {46, "RegisterFile", "u16", ""},
    {47, "UnRegisterFile", "u16", ""},
    {48, "WalkTree", "u16", "u32"},
    {49, "GetBaseLen", "", "u32"},
    {50, "SetGrowSize", "u32", ""},
    {51, "GetGrowSize", "", "u32"},
    {52, "GetRecordProt", "u16 u32", "u16"},
    {53, "SetRecordProt", "u16 u32 u16", ""},
    {54, "ChangeDesc", "u16 u16 *", "u16 *"},
    {55, "GetAuxData", "u16 u32 u16", "*"},
    {56, "SetAuxData", "u16 u32 u16 *", ""},
    {57, "GetServeurDesc", "", "t256"},
    {58, "RegisterUser", "", ""},
    {59, "UnRegisterUser", "", ""},
    {60, "RegisterMessage", "", ""},
    {61, "UnRegisterMessage", "", ""},
    {62, "SendMessage", "u16 t256", ""},
    {63, "ReceiveMessage", "", "u16 t256"},
    {64, "GetUserIDName", "u16", "t34"},
    {65, "GetUserConnected", "", "u16 u16[64]"},
    {66, "GetUserDesc", "u16", "t34 u16"},
    {67, "IsRecInIndex", "u16 u32", "u16"},
    {68, "IsRecIndexModified", "u16 u32", "u16"},
    {69, "GetFileLockDesc", "u16", "*"},
    {70, "IsValidPos", "u16 u32", "u16"},
    {71, "GetRecordModification", "u16 u32", "u16 u32 u32"},
    {72, "BaseReplicate", "", ""},
    {73, "GetBaseReplication", "", "u32"},
    {74, "SetBaseLink", "n32 t260", ""},
    {75, "GetBaseLink", "n32", "t260"},
    {76, "GetBaseLinkNb", "", "u16"},
    {77, "GetBaseLinkInd", "u16", "n32 t260"},
    {78, "ExistVrac", "u16", ""},
    {79, "SetAuxDataText", "u16 u16 *", ""},
    {80, "GetAuxDataText", "u16 u16", "*"},
    {81, "SetAuxCreator", "u16 u16 u32", ""},
    {82, "SetBaseReplication", "u16 u32", ""},
    {83, "SetRecordModification", "u16 u32 u16 u32 u32", ""},
    {84, "SetBaseGUID", "guid", ""},
    {85, "SetSite", "guid t256", ""},
    {86, "RmvSite", "guid", ""},
    {87, "SetAbonnement", "u16 guid u32", ""},
    {88, "RmvAbonnement", "u16 guid", ""},
    {89, "SetRecordLog", "u16 u32 u16 u16 u32 guid u32 x32", ""},
    {90, "GetRecordLog", "u16 u32", "u16 u16 u32 guid u32 x32"},
    {91, "AddRmvLog", "u16 u16 u16 u32 guid u32 x32", ""},
    {92, "IsSynchronize", "u16 u32", "u16"},
    {93, "Synchronize", "u16 u32 x16", ""},
    {94, "SynchroFileBegin", "u16", ""},
    {95, "SynchroFileEnd", "u16", ""},
    {96, "SynchroBeginIntegration", "guid", ""},
    {97, "SynchroEndIntegration", "", ""},
    {98, "SynchroBeginExtraction", "guid u16 *", ""},
    {99, "SynchroEndExtraction", "u16", "*"},
    {101, "ReadExternalIdentifiant", "u16 x16", "u32"},
    {102, "LogFirst", "", LOGENTRY},
    {103, "LogNext", "u32", LOGENTRY},
    {104, "RmvLogFirst", "", LOGENTRY},
    {105, "RmvLogNext", "u32", LOGENTRY},
    {106, "PurgeLog", "u16", ""},
    {107, "UnSynchronize", "", ""},
    {108, "WriteRecordIdent", "u16 guid *", "mark *"},
};

enum class KIND { U16, U32, N32, BYTES, TAIL };

struct TOKEN {
    KIND kind;
    size_t size;  // bytes of one element
    size_t count; // elements (u16[N])
};

// Splits a layout into its tokens; an unknown token is a fault of the table.
std::vector<TOKEN> Parse(const char* layout)
{
    std::vector<TOKEN> out;
    const char* p = layout;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* e = p;
        while (*e && *e != ' ') ++e;
        std::string t(p, e);
        p = e;
        if (t == "*") {
            out.push_back({KIND::TAIL, 0, 0});
        } else if (t == "u16") {
            out.push_back({KIND::U16, 2, 1});
        } else if (t == "u32" || t == "s32") {
            out.push_back({KIND::U32, 4, 1});
        } else if (t == "n32") {
            out.push_back({KIND::N32, 4, 1});
        } else if (t == "guid") {
            out.push_back({KIND::BYTES, 16, 1});
        } else if (t == "mark") {
            out.push_back({KIND::BYTES, WIRE_MARKER, 1});
        } else if (t.rfind("u16[", 0) == 0) {
            out.push_back({KIND::BYTES, 2 * size_t(atoi(t.c_str() + 4)), 1});
        } else if (t[0] == 't' || t[0] == 'x') {
            out.push_back({KIND::BYTES, size_t(atoi(t.c_str() + 1)), 1});
        } else {
            std::fprintf(stderr, "wire layout: unknown field %s\n", t.c_str());
            std::abort();
        }
    }
    return out;
}

} // namespace

const WIREOP* FindWireOp(uint16_t op)
{
    for (const WIREOP& o : g_ops)
        if (o.op == op) return &o;
    return nullptr;
}

size_t LayoutSize(const char* layout)
{
    size_t n = 0;
    for (const TOKEN& t : Parse(layout)) n += t.size * t.count;
    return n;
}

bool LayoutHasTail(const char* layout)
{
    for (const TOKEN& t : Parse(layout))
        if (t.kind == KIND::TAIL) return true;
    return false;
}

size_t FixedReplySize(uint16_t op)
{
    const WIREOP* o = FindWireOp(op);
    return WIRE_HEADER + 2 + (o ? LayoutSize(o->reply) : 0);
}

const BYTES& WIREFIELDS::B(size_t i) const
{
    static const BYTES none;
    return i < v.size() ? v[i].b : none;
}

std::string WIREFIELDS::Text(size_t i) const
{
    const BYTES& b = B(i);
    size_t n = 0;
    while (n < b.size() && b[n]) ++n;
    return std::string(b.begin(), b.begin() + long(n));
}

BYTES EncodeFields(const char* layout, const std::vector<WIREVALUE>& values)
{
    BYTES out;
    size_t i = 0;
    for (const TOKEN& t : Parse(layout)) {
        if (t.kind == KIND::TAIL) break;
        WIREVALUE none;
        const WIREVALUE& v = i < values.size() ? values[i] : none;
        ++i;
        switch (t.kind) {
        case KIND::U16:
            PutBE16(out, uint16_t(v.n));
            break;
        case KIND::U32:
            PutBE32(out, uint32_t(v.n));
            break;
        case KIND::N32:
            for (int k = 0; k < 4; ++k) out.push_back(uint8_t(uint32_t(v.n) >> (8 * k)));
            break;
        default: {
            BYTES f = v.b;
            f.resize(t.size, 0);
            out.insert(out.end(), f.begin(), f.end());
        }
        }
    }
    // Behind the fixed fields, the variable part; also a test's excess bytes.
    for (; i < values.size(); ++i) out.insert(out.end(), values[i].b.begin(), values[i].b.end());
    return out;
}

WIREFIELDS DecodeFields(const char* layout, const uint8_t* p, size_t n)
{
    WIREFIELDS f;
    size_t at = 0;
    f.complete = true;
    for (const TOKEN& t : Parse(layout)) {
        if (t.kind == KIND::TAIL) break;
        if (at + t.size > n) {
            f.complete = false;
            break;
        }
        WIREVALUE v;
        switch (t.kind) {
        case KIND::U16:
            v.n = GetBE16(p + at);
            break;
        case KIND::U32:
            v.n = GetBE32(p + at);
            break;
        case KIND::N32:
            v.n = uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 |
                  uint32_t(p[at + 3]) << 24;
            break;
        default:
            v.b.assign(p + at, p + at + t.size);
        }
        f.v.push_back(std::move(v));
        at += t.size;
    }
    if (at < n) f.tail.assign(p + at, p + n);
    return f;
}

BYTES MakeRecord(uint16_t op, const BYTES& payload)
{
    BYTES out;
    PutBE16(out, op);
    PutBE16(out, uint16_t(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

BYTES MakeRequest(uint16_t op, const std::vector<WIREVALUE>& values)
{
    const WIREOP* o = FindWireOp(op);
    return MakeRecord(op, EncodeFields(o ? o->request : "*", values));
}

BYTES MakeReply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values)
{
    const WIREOP* o = FindWireOp(op);
    BYTES payload;
    PutBE16(payload, uint16_t(status));
    BYTES rest = EncodeFields(o ? o->reply : "*", values);
    payload.insert(payload.end(), rest.begin(), rest.end());
    return MakeRecord(op, payload);
}

BYTES MakeStatus(uint16_t op, int16_t status)
{
    BYTES payload;
    PutBE16(payload, uint16_t(status));
    return MakeRecord(op, payload);
}

BYTES EncodeMarker(const WIREMARKER& m)
{
    BYTES out;
    PutBE32(out, m.a);
    PutBE32(out, m.b);
    PutBE16(out, uint16_t((m.flag ? 0x8000 : 0) | (uint16_t(m.value) & 0x7FFF)));
    return out;
}

WIREMARKER DecodeMarker(const uint8_t* p)
{
    WIREMARKER m;
    m.a = GetBE32(p);
    m.b = GetBE32(p + 4);
    uint16_t w = GetBE16(p + 8);
    m.flag = (w & 0x8000) ? 1 : 0;
    uint16_t v = w & 0x7FFF;
    if (v & 0x4000) v |= 0x8000; // 15-bit value, sign from bit 14
    m.value = int16_t(v);
    return m;
}

void PutBE16(BYTES& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

void PutBE32(BYTES& out, uint32_t v)
{
    PutBE16(out, uint16_t(v >> 16));
    PutBE16(out, uint16_t(v));
}

uint16_t GetBE16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

uint32_t GetBE32(const uint8_t* p)
{
    return uint32_t(GetBE16(p)) << 16 | GetBE16(p + 2);
}

BYTES TextField(const std::string& text, size_t size)
{
    BYTES out(size, 0);
    memcpy(out.data(), text.data(), text.size() < size ? text.size() : size);
    return out;
}

std::string ToHex(const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        s.push_back(digits[p[i] >> 4]);
        s.push_back(digits[p[i] & 15]);
    }
    return s;
}

bool FromHex(const std::string& hex, BYTES& out)
{
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\t') continue;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        if (high < 0) {
            high = d;
        } else {
            out.push_back(uint8_t(high << 4 | d));
            high = -1;
        }
    }
    return high < 0;
}

} // namespace VxWire
