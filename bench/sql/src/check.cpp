#include "check.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "cial/f_artgamme.h"
#include "cial/f_artgamme_indexes.h"
#include "cial/f_artstock.h"
#include "cial/f_artstock_indexes.h"
#include "vodex/intf/vodexintf.h"

namespace vxsqlbench {

using CIAL::CFARTGAMME;
using CIAL::CFARTSTOCK;

namespace {

struct ROW {
    int32_t number;
    std::string name;
};

// Every range record in counter order; false when a call failed.
bool ReadRanges(short base, std::vector<ROW>& rows)
{
    CFARTGAMME g(nullptr);
    short r = VX_Acces(base, VXACC_FIRST, CIAL::CIAG_NO::INDEX_NUMBER, g.GetImage());
    for (; r == 0; r = VX_Acces(base, VXACC_NEXT, CIAL::CIAG_NO::INDEX_NUMBER, g.GetImage()))
        rows.push_back({int32_t(g.GetAG_No()), g.GetEG_Enumere()});
    if (r != 1) std::printf("  reading the ranges failed: %d\n", r);
    return r == 1;
}

// The sum of the shared stock quantities; false when one is not there.
bool SumStock(short base, const SHAPE& shape, double& sum)
{
    sum = 0;
    for (int i = 0; i < shape.hot; ++i) {
        CFARTSTOCK s(nullptr);
        s.SetAR_Ref(ArticleRef(i).c_str());
        s.SetDE_No(1);
        if (short r = VX_Acces(base, VXACC_EQUAL, CIAL::CIAS_REF::INDEX_NUMBER, s.GetImage())) {
            std::printf("  stock record %d not read: %d\n", i, r);
            return false;
        }
        sum += s.GetAS_QteSto();
    }
    return true;
}

const char* Verdict(bool ok)
{
    return ok ? "ok" : "FAILED";
}

} // namespace

CHECKS CheckBase(short base, const SHAPE& shape, const MIXRESULT& all, const char* label)
{
    CHECKS c;
    std::vector<ROW> rows;
    double stock = 0;
    c.read = ReadRanges(base, rows) && SumStock(base, shape, stock);
    std::printf("\nChecks (%s)\n", label);
    if (!c.read) return c;

    std::set<int32_t> numbers;
    size_t repeated = 0, unnumbered = 0;
    std::map<std::string, std::vector<int32_t>> byName;
    for (const ROW& r : rows) {
        if (r.number <= 0) ++unnumbered;
        if (!numbers.insert(r.number).second) ++repeated;
        byName[r.name].push_back(r.number);
    }
    c.countersUnique = repeated == 0 && unnumbered == 0;
    std::printf(
        "  no counter repeats: %zu records, %zu distinct counters, %zu repeated, %zu without one: %s\n",
        rows.size(), numbers.size(), repeated, unnumbered, Verdict(c.countersUnique));

    size_t missing = 0, twice = 0, renumbered = 0, seenTwice = 0;
    std::set<std::string> seen;
    for (const INSERTED& i : all.inserts) {
        if (!seen.insert(i.name).second) ++seenTwice;
        auto at = byName.find(i.name);
        if (at == byName.end()) {
            ++missing;
            continue;
        }
        if (at->second.size() > 1) ++twice;
        if (at->second[0] != i.number) ++renumbered;
    }
    // Records no station saw inserted (an insert answered with an error that landed all the same).
    size_t extra = 0;
    for (const ROW& r : rows) extra += seen.count(r.name) ? 0 : 1;
    c.insertsOnce = missing == 0 && twice == 0 && renumbered == 0 && seenTwice == 0 && extra == 0;
    std::printf(
        "  every insert there once: %zu inserted, %zu records; missing %zu, twice %zu, other counter %zu, "
        "not inserted %zu, reported twice %zu: %s\n",
        all.inserts.size(), rows.size(), missing, twice, renumbered, extra, seenTwice,
        Verdict(c.insertsOnce));

    c.noLostWrite = stock == double(all.rmwDone);
    std::printf("  no read-modify-write lost: %u rewritten, stock sum %.0f: %s\n", all.rmwDone, stock,
                Verdict(c.noLostWrite));
    return c;
}

} // namespace vxsqlbench
