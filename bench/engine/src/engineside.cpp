// The engine's side: the local back-end through the C API, each change
// committed by the engine before the call returns, index pages cached with
// every page write passed through (cache mode 1: durable per change).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fileioprobe.h"
#include "side.h"
#include "stats.h"
#include "vodex/intf/vodexintf.h"

namespace vxbench {

namespace {

constexpr short SET_ID = 3900;
constexpr uint32_t TYPE = 0x424E4348;    // "BNCH"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr short F_MESURE = 0;
constexpr short INDEXES[4] = {0, 1, 2, 3}; // IBN_NO, IBN_REF, IBN_CAT, IBN_DATE
constexpr short I_REF = 1;
constexpr short GROW_MSG = 104; // wParam of the wait messages around an automatic growth

// Automatic growth shows as a wait (messages 1 and 3 with wParam 104).
struct GROWTHS {
    double started = 0, longest = 0, phaseLongest = 0;
    uint32_t count = 0, phaseCount = 0;
} g_growth;

short CALLBACK MessProc(short, short message, short, short wParam, LPARAM, short, uint32_t)
{
    if (wParam == GROW_MSG && message == VXMSG_WAITBEGIN) g_growth.started = Now();
    if (wParam == GROW_MSG && message == VXMSG_WAITEND && g_growth.started) {
        double d = Now() - g_growth.started;
        g_growth.longest = std::max(g_growth.longest, d);
        g_growth.phaseLongest = std::max(g_growth.phaseLongest, d);
        ++g_growth.count;
        ++g_growth.phaseCount;
        g_growth.started = 0;
    }
    return 0;
}

// Reads by size: index pages (512 bytes), blocks of the base's block cache
// (16 KB), and the rest (record parts read alone, growths, checkpoints).
struct READKINDS {
    uint64_t pages = 0, blocks = 0, other = 0;
} g_reads;

short CALLBACK TallyReads(int kind, HANDLE, DWORD* count, void*)
{
    if (kind == VXFILEIO_READ && count) {
        if (*count == 512)
            ++g_reads.pages;
        else if (*count == 16384)
            ++g_reads.blocks;
        else
            ++g_reads.other;
    }
    return 0;
}

class CENGINESIDE : public SIDE {
public:
    CENGINESIDE(const std::string& folder, uint32_t initialSize)
        : m_path(folder + "\\bench.vdx"), m_initial(initialSize)
    {
        short r = VX_Init(&MessProc, CACHE_PAGES, "vxbench", VX_INTF_VERSION);
        if (r) Die(Name(), "VX_Init", r);
        m_io0 = vxio::IOCOUNTS::Take();
        FileIoSetHook(&TallyReads, nullptr);
    }
    ~CENGINESIDE() override
    {
        Close();
        FileIoSetHook(nullptr, nullptr);
        VX_End();
    }
    std::string Name() const override { return "engine"; }

    void Create() override
    {
        DeleteFileA(m_path.c_str());
        tagPATHREF p = Path();
        short r = VX_Create(GetModuleHandleA(nullptr), &p, 0, TYPE, CREATOR, m_initial, SET_ID);
        if (r) Die(Name(), "VX_Create", r);
        Open();
    }
    void Close() override
    {
        if (m_base < 0) return;
        short r = VX_Ferme(m_base);
        m_base = -1;
        if (r) Die(Name(), "VX_Ferme", r);
    }
    void Reopen() override
    {
        Close();
        Open();
    }

    void Insert(ROW& row) override
    {
        row.no = 0; // the counter index numbers it
        ToImage(row, m_img);
        Check("insert", VX_Acces(m_base, VXACC_INSERT, F_MESURE, m_img));
        std::memcpy(&row.no, m_img, 4);
    }
    bool Lookup(const std::string& ref, ROW& out) override
    {
        RefToImage(ref, m_img);
        short r = VX_Acces(m_base, VXACC_EQUAL, I_REF, m_img);
        if (r == -2607 || r == 1) return false;
        Check("lookup", r);
        FromImage(m_img, out);
        return true;
    }
    bool First(int index, ROW& out) override
    {
        m_cursor = INDEXES[index];
        return Read(VX_Acces(m_base, VXACC_FIRST, m_cursor, m_img), out);
    }
    bool RangeFrom(const std::string& ref, ROW& out) override
    {
        m_cursor = I_REF;
        RefToImage(ref, m_img);
        return Read(VX_Acces(m_base, VXACC_EQGREATER, I_REF, m_img), out);
    }
    bool Next(ROW& out) override { return Read(VX_Acces(m_base, VXACC_NEXT, m_cursor, m_img), out); }
    void Rewrite(const ROW& row, bool) override
    {
        RefToImage(row.ref, m_img);
        Check("rewrite read", VX_Acces(m_base, VXACC_EQUAL, I_REF, m_img));
        ROW now = row;
        std::memcpy(&now.no, m_img, 4); // the counter may not change
        ToImage(now, m_img);
        Check("rewrite", VX_Acces(m_base, VXACC_REWRITE, F_MESURE, m_img));
    }
    void Delete(const std::string& ref) override
    {
        RefToImage(ref, m_img);
        Check("delete read", VX_Acces(m_base, VXACC_EQUAL, I_REF, m_img));
        Check("delete", VX_Acces(m_base, VXACC_DELETE, F_MESURE, nullptr));
    }
    bool Rank(uint32_t k, ROW& out) override { return Read(VX_LectNb(m_base, I_REF, k, m_img), out); }
    uint32_t Count() override
    {
        uint32_t n = 0;
        Check("count", VX_GetNbElem(m_base, F_MESURE, I_REF, &n));
        return n;
    }

    uint64_t FileBytes() const override
    {
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExA(m_path.c_str(), GetFileExInfoStandard, &a)) return 0;
        return (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    }
    IOSTATS Io() const override
    {
        vxio::IOCOUNTS c = vxio::IOCOUNTS::Take();
        return {c.Since(m_io0, VXFILEIO_FLUSH), c.Since(m_io0, VXFILEIO_WRITE),
                c.Since(m_io0, VXFILEIO_READ)};
    }
    double LongestGrowth(uint32_t* count) const override
    {
        *count = g_growth.count;
        return g_growth.longest;
    }
    std::string CacheLevels() const override
    {
        using LEVELS = int(__cdecl*)(int*, int);
        auto levels = reinterpret_cast<LEVELS>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleA("vodexlocal.dll"), "VodexLocalCacheLevels")));
        int n[3] = {};
        if (!levels || levels(n, 3) < 3) return "";
        char line[128];
        std::snprintf(line, sizeof line, "%d roots, %d branch pages, %d leaves", n[2], n[1], n[0]);
        return line;
    }
    std::string TakeReadKinds(uint64_t ops) override
    {
        const READKINDS r = g_reads;
        g_reads = READKINDS();
        if (!ops) return "";
        char line[160];
        std::snprintf(line, sizeof line, "%.2f index pages, %.2f blocks, %.2f other",
                      double(r.pages) / double(ops), double(r.blocks) / double(ops),
                      double(r.other) / double(ops));
        return line;
    }
    double TakeGrowth(uint32_t* count) override
    {
        *count = g_growth.phaseCount;
        const double d = g_growth.phaseLongest;
        g_growth.phaseCount = 0;
        g_growth.phaseLongest = 0;
        return d;
    }

private:
    tagPATHREF Path() const
    {
        tagPATHREF p = {};
        std::strncpy(p.szPath, m_path.c_str(), sizeof p.szPath - 1);
        return p;
    }
    void Open()
    {
        tagPATHREF p = Path();
        short r = VX_Ouvre(GetModuleHandleA(nullptr), &p, 0, SET_ID, &m_base);
        if (r) Die(Name(), "VX_Ouvre", r);
        r = VX_ICache(m_base, 1);
        if (r) Die(Name(), "VX_ICache", r);
    }
    void Check(const char* what, short r)
    {
        if (r) Die(Name(), what, r);
    }
    bool Read(short r, ROW& out)
    {
        if (r == 1) return false;
        Check("read", r);
        FromImage(m_img, out);
        return true;
    }

    std::string m_path;
    uint32_t m_initial;
    short m_base = -1;
    short m_cursor = 0;
    uint8_t m_img[RECLEN];
    vxio::IOCOUNTS m_io0;
};

} // namespace

std::unique_ptr<SIDE> MakeEngineSide(const std::string& folder, uint32_t initialSize)
{
    return std::make_unique<CENGINESIDE>(folder, initialSize);
}

} // namespace vxbench
