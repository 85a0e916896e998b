#include "mix.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <tuple>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_article_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "clock.h"
#include "gxcore/errcodes.h"
#include "vodex/intf/vodexintf.h"

namespace vxsqlbench {

namespace {

using CIAL::CFARTGAMME;
using CIAL::CFARTICLE;
using CIAL::CFARTSTOCK;
using CIAL::CIAR_REF;
using CIAL::CIAS_REF;

constexpr long kStockDepot = 1;
constexpr int kWalkRows = 20;
// A refused record lock is tried again after this pause, as long as the
// station's time lasts: its holder lets it go within its own operation, or
// its session ends and the server lets it go.
constexpr DWORD kLockPauseMs = 1;

// The width of the message procedure's value slot is the engine's to
// choose: the procedure takes whatever its type names.
template <class> struct MESSVALUE;
template <class R, class... A> struct MESSVALUE<R (*)(A...)> {
    using type = std::tuple_element_t<4, std::tuple<A...>>;
};
using MESSLPARAM = MESSVALUE<VXMESSPROC>::type;

uint32_t g_notices = 0;
uint32_t g_waits = 0;

short CALLBACK MessProc(short, short message, short file, short wParam, MESSLPARAM, short, uint32_t)
{
    if (message == VXNOTIFY_RECINSERT && file == CFARTGAMME::FILE_NUMBER) ++g_notices;
    if (message == VXMSG_WAITSTEP && wParam == 104) ++g_waits;
    return 0;
}

std::string StockRef(int i)
{
    return ArticleRef(i);
}

// The calls of one operation: the first unexpected code ends it as failed.
class OPCALLS {
public:
    OPCALLS(MIXRESULT& out, int kind) : m_out(out), m_kind(kind) {}
    // Whether the code is one of those the call may answer.
    bool Expect(const char* call, short code, short a = 0, short b = 0)
    {
        if (code == a || code == b) return true;
        Fail(call, code);
        return false;
    }
    void Fail(const char* call, short code)
    {
        if (m_failed) return;
        m_failed = true;
        ++m_out.failed[m_kind];
        if (m_out.firstFailure.empty())
            m_out.firstFailure = std::string(OpName(m_kind)) + ": " + call + " " + std::to_string(code);
    }
    bool Failed() const { return m_failed; }

private:
    MIXRESULT& m_out;
    int m_kind;
    bool m_failed = false;
};

void KeyRead(short base, int article, OPCALLS& c)
{
    CFARTICLE a(nullptr);
    const std::string ref = ArticleRef(article);
    a.SetAR_Ref(ref.c_str());
    if (!c.Expect("VX_Acces(EQUAL)", VX_Acces(base, VXACC_EQUAL, CIAR_REF::INDEX_NUMBER, a.GetImage())))
        return;
    if (ref != a.GetAR_Ref()) c.Fail("article read under another key", 0);
}

void Walk(short base, int article, OPCALLS& c)
{
    CFARTICLE a(nullptr);
    a.SetAR_Ref(ArticleRef(article).c_str());
    short r = VX_Acces(base, VXACC_EQGREATER, CIAR_REF::INDEX_NUMBER, a.GetImage());
    std::string last;
    for (int n = 1; r == 0 && n <= kWalkRows; ++n) {
        const std::string ref = a.GetAR_Ref();
        if (ref <= last) return c.Fail("walk out of order", 0);
        last = ref;
        if (n == kWalkRows) return;
        r = VX_Acces(base, VXACC_NEXT, CIAR_REF::INDEX_NUMBER, a.GetImage());
    }
    c.Expect("VX_Acces(walk)", r, 0, 1);
}

void Insert(short base, const MIXPARAMS& p, int article, uint32_t n, MIXRESULT& out, OPCALLS& c)
{
    CFARTGAMME g(nullptr);
    char name[24];
    std::snprintf(name, sizeof name, "R%dS%02dN%06u", p.round, p.station, n);
    g.SetAR_Ref(ArticleRef(article).c_str());
    g.SetAG_Type(1);
    g.SetEG_Enumere(name);
    if (!c.Expect("VX_Acces(INSERT)", VX_Acces(base, VXACC_INSERT, CFARTGAMME::FILE_NUMBER, g.GetImage())))
        return;
    out.inserts.push_back({name, int32_t(g.GetAG_No())});
}

// Reads the stock record of the hot article, locks it (a refusal is tried
// again), reads it again under the lock, adds one and rewrites it.
void ReadModifyWrite(short base, int hot, double deadline, MIXRESULT& out, OPCALLS& c)
{
    CFARTSTOCK s(nullptr);
    const std::string ref = StockRef(hot);
    auto read = [&] {
        s.SetAR_Ref(ref.c_str());
        s.SetDE_No(kStockDepot);
        return VX_Acces(base, VXACC_EQUAL, CIAS_REF::INDEX_NUMBER, s.GetImage());
    };
    if (!c.Expect("VX_Acces(EQUAL)", read())) return;
    uint32_t pos = 0;
    if (!c.Expect("VX_GetRecordPos", VX_GetRecordPos(base, CFARTSTOCK::FILE_NUMBER, &pos))) return;
    short r = 0;
    for (;;) {
        r = VX_LockRecord(base, CFARTSTOCK::FILE_NUMBER, VXLOCK_MO, pos);
        if (r != GXCore::ErrCodes::VXERR_INUSE2) break;
        ++out.lockRefusals;
        if (Now() > deadline) return c.Fail("VX_LockRecord (not granted in the station's time)", r);
        Sleep(kLockPauseMs);
    }
    if (!c.Expect("VX_LockRecord", r)) return;
    if (c.Expect("VX_Acces(EQUAL) under the lock", read())) {
        s.SetAS_QteSto(s.GetAS_QteSto() + 1);
        if (c.Expect("VX_Acces(REWRITE)",
                     VX_Acces(base, VXACC_REWRITE, CFARTSTOCK::FILE_NUMBER, s.GetImage())))
            ++out.rmwDone;
    }
    c.Expect("VX_UnLockRecord", VX_UnLockRecord(base, CFARTSTOCK::FILE_NUMBER, VXLOCK_MO, pos));
}

} // namespace

const char* OpName(int kind)
{
    static const char* const names[OP_COUNT] = {"key read",          "walk of 20", "insert",
                                                "read-modify-write", "notify",     "poll"};
    return kind >= 0 && kind < OP_COUNT ? names[kind] : "?";
}

std::string ArticleRef(int i)
{
    char ref[16];
    std::snprintf(ref, sizeof ref, "BA%05d", i);
    return ref;
}

short InitEngine(const char* name)
{
    return VX_Init(&MessProc, 100, name, VX_INTF_VERSION);
}

void ResetMessageCounts()
{
    g_notices = 0;
    g_waits = 0;
}

uint32_t NoticesDelivered()
{
    return g_notices;
}

uint32_t WaitStepsSeen()
{
    return g_waits;
}

short Seed(short base, const SHAPE& shape, std::string& what)
{
    for (int i = 0; i < shape.articles; ++i) {
        CFARTICLE a(nullptr);
        a.SetAR_Ref(ArticleRef(i).c_str());
        a.SetAR_Design(("Article de mesure " + std::to_string(i)).c_str());
        if (short r = VX_Acces(base, VXACC_INSERT, CFARTICLE::FILE_NUMBER, a.GetImage())) {
            what = "article insert";
            return r;
        }
    }
    for (int i = 0; i < shape.hot; ++i) {
        CFARTSTOCK s(nullptr);
        s.SetAR_Ref(StockRef(i).c_str());
        s.SetDE_No(kStockDepot);
        s.SetAS_QteSto(0);
        if (short r = VX_Acces(base, VXACC_INSERT, CFARTSTOCK::FILE_NUMBER, s.GetImage())) {
            what = "stock insert";
            return r;
        }
    }
    return 0;
}

void RunMix(short base, const MIXPARAMS& p, MIXRESULT& out)
{
    // Out of 100 operations.
    static const int weights[OP_COUNT] = {40, 15, 15, 15, 7, 8};
    std::mt19937 rng(p.seed);
    std::uniform_int_distribution<int> pick(0, 99), article(0, p.shape.articles - 1), hot(0, p.shape.hot - 1);
    ResetMessageCounts();
    {
        OPCALLS c(out, OP_POLL);
        c.Expect("VX_RegisterFile", VX_RegisterFile(base, CFARTGAMME::FILE_NUMBER));
    }
    for (auto& l : out.latency) l.reserve(size_t(p.ops));
    const double start = Now(), deadline = start + p.seconds * 1e6;
    uint32_t inserted = 0, notified = 0;
    for (int op = 0; op < p.ops && Now() < deadline; ++op) {
        int kind = 0;
        for (int w = pick(rng); kind < OP_COUNT - 1 && w >= weights[kind]; ++kind) w -= weights[kind];
        OPCALLS c(out, kind);
        const double t0 = Now();
        switch (kind) {
        case OP_READ:
            KeyRead(base, article(rng), c);
            break;
        case OP_WALK:
            Walk(base, article(rng), c);
            break;
        case OP_INSERT:
            Insert(base, p, article(rng), ++inserted, out, c);
            break;
        case OP_RMW:
            ReadModifyWrite(base, hot(rng), deadline, out, c);
            break;
        case OP_NOTIFY:
            c.Expect("VX_Notify", VX_Notify(base, CFARTGAMME::FILE_NUMBER, VXNOTIFY_RECINSERT, 0,
                                            VXSCOPE_OTHERS, int32_t(++notified)));
            break;
        default:
            c.Expect("VX_Poll", VX_Poll(base), 0, 1);
            break;
        }
        if (!c.Failed()) out.latency[kind].push_back(float(Now() - t0));
    }
    out.elapsed = Now() - start;
    out.notices = NoticesDelivered();
    out.waitSteps = WaitStepsSeen();
}

void MIXRESULT::Merge(const MIXRESULT& o)
{
    for (int k = 0; k < OP_COUNT; ++k) {
        latency[k].insert(latency[k].end(), o.latency[k].begin(), o.latency[k].end());
        failed[k] += o.failed[k];
    }
    inserts.insert(inserts.end(), o.inserts.begin(), o.inserts.end());
    rmwDone += o.rmwDone;
    lockRefusals += o.lockRefusals;
    waitSteps += o.waitSteps;
    notices += o.notices;
    if (o.elapsed > elapsed) elapsed = o.elapsed;
    if (firstFailure.empty()) firstFailure = o.firstFailure;
}

bool MIXRESULT::Write(const std::string& path) const
{
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp);
        f << "elapsed " << uint64_t(elapsed) << "\nrmw " << rmwDone << "\nrefusals " << lockRefusals
          << "\nwaits " << waitSteps << "\nnotices " << notices << "\n";
        for (int k = 0; k < OP_COUNT; ++k) {
            f << "op " << k << " " << failed[k] << " " << latency[k].size();
            for (float us : latency[k]) f << " " << uint64_t(us * 10 + 0.5f);
            f << "\n";
        }
        for (const INSERTED& i : inserts) f << "ins " << i.number << " " << i.name << "\n";
        if (!firstFailure.empty()) f << "fail " << firstFailure << "\n";
        f << "end\n";
        if (!f) return false;
    }
    // Put in place whole, so that a reader never sees half of it.
    return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

bool MIXRESULT::Read(const std::string& path)
{
    std::ifstream f(path);
    std::string line;
    bool ended = false;
    while (std::getline(f, line)) {
        std::istringstream in(line);
        std::string key;
        in >> key;
        if (key == "elapsed") {
            uint64_t us = 0;
            in >> us;
            elapsed = double(us);
        } else if (key == "rmw") {
            in >> rmwDone;
        } else if (key == "refusals") {
            in >> lockRefusals;
        } else if (key == "waits") {
            in >> waitSteps;
        } else if (key == "notices") {
            in >> notices;
        } else if (key == "op") {
            int k = -1;
            size_t n = 0;
            uint32_t bad = 0;
            in >> k >> bad >> n;
            if (k < 0 || k >= OP_COUNT) return false;
            failed[k] = bad;
            latency[k].resize(n);
            for (size_t i = 0; i < n; ++i) {
                uint64_t tenths = 0;
                in >> tenths;
                latency[k][i] = float(tenths) / 10;
            }
        } else if (key == "ins") {
            INSERTED i;
            in >> i.number >> i.name;
            inserts.push_back(i);
        } else if (key == "fail") {
            std::getline(in >> std::ws, firstFailure);
        } else if (key == "end") {
            ended = true;
        }
        if (in.fail()) return false;
    }
    return ended;
}

} // namespace vxsqlbench
