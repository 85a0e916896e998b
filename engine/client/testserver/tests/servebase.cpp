// The serving tests' base (servebase.h).
#include "servebase.h"

#include <cstdio>
#include <cstring>

#include <windows.h>

#include "vodex/core/local.h"
#include "vodex/core/localimpl.h"

namespace wiretest {

namespace {

class CQUIET : public VodexCore::VODEXNOTIFMANAGERINTF {
public:
    short MessProc(short, short, short, short, short, intptr_t, short, uint32_t) override { return 0; }
    short WaitBegin(short, short, short, short) override { return 0; }
    void WaitEnd(short, short, short, short) override {}
    int IsWaiting() override { return 0; }
};

constexpr short SET_60000 = 3160;
constexpr uint32_t TYPE = 0x54455354;    // "TEST"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"

} // namespace

VxWire::BYTES SERVEBASE::Key(size_t i) const
{
    VxWire::BYTES k(records[i].begin() + codeOffset, records[i].begin() + codeOffset + codeLen);
    k.insert(k.end(), records[i].begin() + typeOffset, records[i].begin() + typeOffset + 2);
    return k;
}

bool MakeServeBase(const std::string& name, int count, SERVEBASE& out, std::string& error)
{
    static bool started = false;
    if (!started) {
        VodexCore::VODEXIMPLMANAGER* m = VodexImplGetInstance();
        if (!m) return error = "no local manager", false;
        m->Init(0x40000, 0x10000, "wire tests", 50);
        started = true;
    }
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    std::string dir = std::string(tmp) + "vxwiresrv" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(dir.c_str(), nullptr);
    out = SERVEBASE();
    out.path = dir + "\\" + name;
    DeleteFileA(out.path.c_str());

    CQUIET quiet;
    using VodexCore::VodexFile::CVXLOCAL;
    {
        CVXLOCAL maker(0, &quiet);
        maker.Init(GetModuleHandleA(nullptr), SET_60000);
        if (short r = maker.Create(out.path.c_str(), 1, TYPE, CREATOR, 200000))
            return error = "create: " + std::to_string(r), false;
    }
    CVXLOCAL base(0, &quiet);
    if (short r = base.Open(out.path.c_str(), 1)) return error = "open: " + std::to_string(r), false;
    base.BaseFin();
    const VodexCore::tagINDEXDESC* d = base.IndGetDesc(INDEX_FACODE);
    out.recLen = base.GetRecLen(FILE_FAMILLE);
    out.codeOffset = d->parts[0].nOffset;
    out.codeLen = d->parts[0].nLen;
    out.typeOffset = d->parts[1].nOffset;
    out.typeKeyType = d->parts[1].nType;
    const VodexCore::CDESCRIPTION& desc = base.Description();
    const VodexCore::tagDEFHEADER& h = desc.Header();
    out.streamLen = 78 + 72u * h.nFileNb + 68u * h.nIndexNb + 16;
    if (h.nMaxAuxField) out.streamLen += 4u * h.nFileNb + 48u * h.nMaxAuxField;
    if (h.nSiteAdr) out.streamLen += 32 * 272;
    if (h.nAbonnementAdr) out.streamLen += 255 * 8;
    for (int i = 1; i <= count; ++i) {
        VxWire::BYTES rec(out.recLen + 1u, 0);
        char code[16];
        snprintf(code, sizeof code, "F%02d", i);
        rec[out.codeOffset] = uint8_t(strlen(code));
        memcpy(&rec[out.codeOffset + 1], code, strlen(code));
        rec[out.typeOffset] = 0;
        rec[out.typeOffset + 1] = uint8_t(i);
        VodexCore::tagTMARQUEUR m = {};
        try {
            base.WriteRecord(FILE_FAMILLE, rec.data(), &m, nullptr, CREATOR);
        } catch (...) {
            base.Ferme();
            return error = "write failed", false;
        }
        rec.pop_back();
        out.records.push_back(rec);
    }
    base.Ferme();
    return true;
}

bool ReopenLocally(const SERVEBASE& b)
{
    CQUIET quiet;
    VodexCore::VodexFile::CVXLOCAL base(0, &quiet);
    if (base.Open(b.path.c_str(), 1) != 0) return false;
    base.BaseFin();
    base.Ferme();
    return true;
}

} // namespace wiretest
