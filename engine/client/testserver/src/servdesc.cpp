// The serving mode's base-level requests: space, temporary files, aux-field
// descriptions and texts, links, sites, subscriptions, the replication log
// and synchronisation.
//
// Texts: the wire carries stored texts (the Mac set); the local back-end
// takes link paths and aux texts in the application's set, so they are
// converted on the way in and out; site names come as the client sends them.
#include <cstring>

#include "descstream.h"
#include "gxcore/boundary.h"
#include "gxcore/convert.h"
#include "servsession.h"
#include "vodex/core/vodexerr.h"

namespace VxWire {

using namespace VodexCore;

namespace {

constexpr size_t AUXTEXT_MAX = 1024;

GUID GuidOf(const BYTES& b)
{
    GUID g = {};
    if (b.size() >= sizeof g) memcpy(&g, b.data(), sizeof g);
    return g;
}

BYTES GuidBytes(const void* g)
{
    const uint8_t* p = static_cast<const uint8_t*>(g);
    return BYTES(p, p + 16);
}

// A stored text of a field, in the application's set, NUL-terminated.
std::vector<char> InText(const BYTES& field)
{
    std::vector<char> t(field.begin(), field.end());
    t.push_back(0);
    CvtGetCStr(t.data(), short(t.size()));
    return t;
}

BYTES OutText(const char* text, size_t size)
{
    std::vector<char> t(size + 1, 0);
    strncpy(t.data(), text, size);
    t[size - 1] = 0;
    CvtSetCStr(t.data(), short(size));
    return BYTES(t.begin(), t.begin() + long(size));
}

tagVXLOGENTRY LogEntry(const WIREFIELDS& f, size_t first)
{
    // operation u16; modification u16; creator u32; site GUID; replication u32; identifier 32
    tagVXLOGENTRY e = {};
    e.nOperation = f.S16(first);
    e.nDate = f.U16(first + 1);
    e.nCreator = f.U32(first + 2);
    memcpy(e.site, f.B(first + 3).data(), sizeof e.site);
    e.nStamp = int32_t(f.U32(first + 4));
    memcpy(e.ident, f.B(first + 5).data(), sizeof e.ident);
    return e;
}

std::vector<WIREVALUE> LogFields(const tagVXLOGENTRY& e)
{
    return {e.nOperation,       e.nDate,
            e.nCreator,         GuidBytes(e.site),
            uint32_t(e.nStamp), BYTES(e.ident, e.ident + 32)};
}

} // namespace

bool CSESSION::Descs(uint16_t op, const WIREFIELDS& f)
{
    std::lock_guard<std::mutex> hold(m_state.lock);
    auto plain = [&](const std::function<void(VX&)>& work) {
        Status(op, Engine(op, 0, [&](VX& v) -> int16_t {
                   work(v);
                   return 0;
               }));
        return true;
    };
    auto number = [&](const std::function<uint32_t(VX&)>& work) {
        uint32_t n = 0;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            n = work(v);
            return 0;
        });
        Reply(op, st, {n});
        return true;
    };

    switch (op) {
    case 16:
        return number([](VX& v) { return v.GetBaseFree(); });
    case 17:
        return number([&](VX& v) {
            v.SetBaseLen(f.U32(0));
            return v.GetBaseLen();
        });
    case 49:
        return number([](VX& v) { return v.GetBaseLen(); });
    case 50:
        return plain([&](VX& v) { v.SetGrowSize(f.U32(0)); });
    case 51:
        return number([](VX& v) { return v.GetGrowSize(); });
    case 73:
        return number([](VX& v) { return v.GetBaseReplication(); });
    case 72:
        return plain([](VX& v) { v.BaseReplicate(); });
    case 82:
        return plain([&](VX& v) { v.SetBaseReplication(f.U32(1)); });
    case 84:
        return plain([&](VX& v) { v.SetBaseGUID(GuidOf(f.B(0))); });
    case 106:
        return plain([&](VX& v) { v.PurgeLog(f.U16(0)); });
    case 107:
        return plain([](VX& v) { v.UnSynchronize(); });
    case 57: // GetServeurDesc, not converted
        return Reply(op, 0, {TextField("vxwireserver: test server of the client back-ends", 255)}), true;

    case 44: { // NewFile
        const uint16_t k = f.U16(1);
        if (k > VDX_MAXINDEXPERFILE || f.tail.size() != size_t(k) * sizeof(tagDEFFILEINDEX))
            return Status(op, SERV_BADREQUEST), true;
        std::vector<tagDEFFILEINDEX> idx(k);
        memcpy(idx.data(), f.tail.data(), f.tail.size());
        for (tagDEFFILEINDEX& d : idx) {
            d.nPartNb = GetBE16(reinterpret_cast<const uint8_t*>(&d.nPartNb));
            for (int p = 0; p <= d.nPartNb && p < 16; ++p)
                d.parts[p].nOffset = GetBE16(reinterpret_cast<const uint8_t*>(&d.parts[p].nOffset));
        }
        short file = 0;
        BYTES numbers;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            short first = 0;
            v.NewFile(int16_t(f.U16(0)), int16_t(k), idx.data(), &file, &first);
            for (short r = 0; r < 16; ++r) PutBE16(numbers, uint16_t(r < k ? v.GetFileIndex(file, r) : 0));
            return 0;
        });
        if (st == 0) m_tmpFiles.insert(file);
        Reply(op, st, {numbers, file});
        return true;
    }
    case 45: { // DisposeFile
        const int16_t file = f.S16(0);
        int16_t st = Engine(op, file, [&](VX& v) -> int16_t {
            v.DisposeFile(file);
            return 0;
        });
        if (st == 0) m_tmpFiles.erase(file);
        Status(op, st);
        return true;
    }
    case 54: { // ChangeDesc: the new aux tables follow the count
        const uint16_t k = f.U16(1);
        if (f.tail.size() != size_t(k) * sizeof(tagDEFAUXFIELD)) return Status(op, SERV_BADREQUEST), true;
        std::vector<tagDEFAUXFIELD> defs(k);
        memcpy(defs.data(), f.tail.data(), f.tail.size());
        for (tagDEFAUXFIELD& d : defs)
            for (uint16_t* w : {&d.nLen, &d.nType, &d.nRank})
                *w = GetBE16(reinterpret_cast<const uint8_t*>(w));
        BYTES aux;
        uint16_t count = 0;
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            v.ChangeDesc(f.S16(0), int16_t(k), defs.data());
            count = uint16_t(v.GetNbAuxField());
            aux = AuxRecords(v);
            return 0;
        });
        Reply(op, st, {count, aux});
        return true;
    }
    case 79: { // SetAuxDataText
        if (f.tail.size() > AUXTEXT_MAX) return Status(op, SERV_BADREQUEST), true;
        std::vector<char> text = InText(f.tail);
        return plain(
            [&](VX& v) { v.SetAuxFieldFormule(f.S16(0), f.S16(1), f.tail.empty() ? nullptr : text.data()); });
    }
    case 80: { // GetAuxDataText: the text alone, 1 when there is none
        std::vector<char> text(AUXTEXT_MAX + 2, 0);
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t {
            v.GetAuxFieldFormule(f.S16(0), f.S16(1), text.data());
            return text[0] ? 0 : 1;
        });
        size_t n = strlen(text.data());
        CvtSetCStr(text.data(), short(n + 1));
        Reply(op, st, {BYTES(text.begin(), text.begin() + long(n))});
        return true;
    }
    case 81:
        return plain([&](VX& v) { v.SetAuxCreator(f.S16(0), f.S16(1), f.U32(2)); });

    case 74: { // SetBaseLink
        std::vector<char> path = InText(f.B(1));
        return plain([&](VX& v) { v.SetBaseLink(f.U32(0), path.data()); });
    }
    case 75:   // GetBaseLink
    case 77: { // GetBaseLinkInd
        char path[261] = {};
        uint32_t key = f.U32(0);
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            return op == 75 ? v.GetBaseLink(key, path) : v.GetBaseLinkInd(f.S16(0), &key, path);
        });
        BYTES text = OutText(path, 260);
        if (op == 75) return Reply(op, st, {text}), true;
        return Reply(op, st, {key, text}), true;
    }
    case 76:
        return number([](VX& v) { return uint32_t(uint16_t(v.GetBaseLinkNb())); });

    case 85: { // SetSite
        std::vector<char> name(f.B(1).begin(), f.B(1).end());
        name.push_back(0);
        return plain([&](VX& v) { v.SetSite(GuidOf(f.B(0)), name.data()); });
    }
    case 86:
        return plain([&](VX& v) { v.RmvSite(GuidOf(f.B(0))); });
    case 87:
        return plain([&](VX& v) { v.SetAbonnement(f.S16(0), GuidOf(f.B(1)), int32_t(f.U32(2))); });
    case 88:
        return plain([&](VX& v) { v.RmvAbonnement(f.S16(0), GuidOf(f.B(1))); });

    case 89: { // SetRecordLog
        tagVXLOGENTRY e = LogEntry(f, 2);
        e.nFile = f.S16(0);
        e.nRec = f.U32(1);
        return plain([&](VX& v) { v.AddLog(e.nFile, e.nRec, e); });
    }
    case 90: { // GetRecordLog
        tagVXLOGENTRY e = {};
        int16_t st = Engine(op, f.S16(0), [&](VX& v) -> int16_t { return v.GetLog(f.S16(0), f.U32(1), &e); });
        Reply(op, st, LogFields(e));
        return true;
    }
    case 91: { // AddRmvLog
        tagVXLOGENTRY e = LogEntry(f, 1);
        e.nFile = f.S16(0);
        return plain([&](VX& v) { v.AddRmvLog(e.nFile, e); });
    }
    case 102:   // LogFirst
    case 103:   // LogNext
    case 104:   // RmvLogFirst
    case 105: { // RmvLogNext
        uint32_t cursor = op == 103 || op == 105 ? f.U32(0) : 0;
        tagVXLOGENTRY e = {};
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            switch (op) {
            case 102:
                return v.LogFirst(&cursor, &e);
            case 103:
                return v.LogNext(&cursor, &e);
            case 104:
                return v.RmvLogFirst(&cursor, &e);
            default:
                return v.RmvLogNext(&cursor, &e);
            }
        });
        if (st == 1) e = tagVXLOGENTRY{}; // no further entry: position 0
        std::vector<WIREVALUE> v = {e.nFile, e.nRec, cursor};
        for (WIREVALUE& x : LogFields(e)) v.push_back(std::move(x));
        Reply(op, st, v);
        return true;
    }
    case 93: { // Synchronize
        GUID g = GuidOf(f.B(2));
        return plain([&](VX& v) { v.Synchronize(f.S16(0), f.U32(1), &g); });
    }
    case 101:
        return number([&](VX& v) { return v.ReadExternalIdentifiant(f.S16(0), f.B(1).data()); });
    case 94:
        return plain([&](VX& v) { v.SynchroFileBegin(f.S16(0)); });
    case 95:
        return plain([&](VX& v) { v.SynchroFileEnd(f.S16(0)); });
    case 96:
        return plain([&](VX& v) { v.SynchroBeginIntegration(GuidOf(f.B(0))); });
    case 97:
        return plain([](VX& v) { v.SynchroEndIntegration(); });
    case 98: { // SynchroBeginExtraction
        const uint16_t k = f.U16(1);
        if (f.tail.size() != size_t(k) * 2) return Status(op, SERV_BADREQUEST), true;
        std::vector<short> files(k);
        for (size_t i = 0; i < k; ++i) files[i] = int16_t(GetBE16(f.tail.data() + 2 * i));
        return plain([&](VX& v) { v.SynchroBeginExtraction(GuidOf(f.B(0)), int16_t(k), files.data()); });
    }
    case 99: { // SynchroEndExtraction: with 0, one subscription record per file
        const bool abandon = f.U16(0) != 0;
        BYTES records;
        int16_t st = Engine(op, 0, [&](VX& v) -> int16_t {
            const short ref = v.GetSynchroSite();
            const GUID site = v.GetSiteByRef(ref);
            std::vector<short> files;
            for (short i = 0; i < v.GetNbSynchroArticle(); ++i) files.push_back(v.GetSynchroArticle(i));
            v.SynchroEndExtraction(abandon);
            if (abandon) return 0;
            for (short file : files) {
                // A file without a subscription (none kept for it) is sent as never replicated.
                int32_t stamp = -1;
                GXCore::Boundary([&] { stamp = v.GetAbonnementLastReplication(file, site); });
                PutBE16(records, uint16_t(ref));
                PutBE32(records, uint32_t(stamp));
                PutBE16(records, uint16_t(file));
            }
            return 0;
        });
        Reply(op, st, {records});
        return true;
    }
    default:
        return false;
    }
}

} // namespace VxWire
