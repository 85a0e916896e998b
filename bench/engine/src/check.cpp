#include "check.h"

#include <algorithm>
#include <cstdio>

namespace vxbench {

namespace {

// Differences printed per step and side; the rest are only counted.
constexpr uint32_t MAX_PRINTED = 5;

const char* const kIndexNames[4] = {"counter", "reference", "category", "date"};

std::string Quote(const std::string& s)
{
    return "'" + (s.size() > 24 ? s.substr(0, 24) + "..." : s) + "'";
}

// The first field where two rows differ; empty when they are equal.
std::string Differs(const ROW& got, const ROW& want)
{
    auto field = [](const char* name, const std::string& g, const std::string& w) {
        return std::string(name) + " " + g + ", expected " + w;
    };
    if (got.ref != want.ref) return field("reference", Quote(got.ref), Quote(want.ref));
    if (got.cat != want.cat) return field("category", Quote(got.cat), Quote(want.cat));
    if (got.date != want.date) return field("date", std::to_string(got.date), std::to_string(want.date));
    if (got.montant != want.montant) {
        char g[32], w[32];
        std::snprintf(g, sizeof g, "%.2f", got.montant);
        std::snprintf(w, sizeof w, "%.2f", want.montant);
        return field("amount", g, w);
    }
    if (got.qte != want.qte) return field("quantity", std::to_string(got.qte), std::to_string(want.qte));
    if (got.texte != want.texte)
        return field("text", Quote(got.texte) + " (" + std::to_string(got.texte.size()) + " chars)",
                     Quote(want.texte) + " (" + std::to_string(want.texte.size()) + ")");
    return "";
}

// A row's key in an index, for messages.
std::string KeyOf(int index, const ROW& r)
{
    switch (index) {
    case 0:
        return std::to_string(r.no);
    case 1:
        return Quote(r.ref);
    case 2:
        return Quote(r.cat);
    default:
        return std::to_string(r.date);
    }
}

// Whether b may follow a in an index's order (both rows already checked).
bool InOrder(int index, const ROW& a, const ROW& b)
{
    switch (index) {
    case 0:
        return a.no < b.no;
    case 1:
        return a.ref < b.ref;
    case 2:
        return a.cat <= b.cat;
    default:
        return a.date >= b.date; // descending
    }
}

} // namespace

CHECKER::CHECKER(const std::string& side, uint32_t n, const std::vector<TRACE>* reference)
    : m_side(side), m_n(n), m_reference(reference), m_alive(n, 0), m_version(n, 0), m_counter(n, 0)
{
    m_byRef.reserve(n);
    m_refOrder.resize(n);
    std::vector<std::string> refs(n);
    for (uint32_t i = 0; i < n; ++i) {
        refs[i] = RefOf(i);
        m_byRef.emplace(refs[i], i);
        m_refOrder[i] = i;
    }
    std::sort(m_refOrder.begin(), m_refOrder.end(),
              [&](uint32_t a, uint32_t b) { return refs[a] < refs[b]; });
}

void CHECKER::Step(const std::string& label, bool numbers)
{
    if (m_open) EndStep();
    m_traces.emplace_back();
    m_traces.back().label = label;
    m_traces.back().numbers = numbers;
    m_open = true;
    m_stepErrors = 0;
}

void CHECKER::EndStep()
{
    if (!m_open) return;
    m_open = false;
    size_t at = m_traces.size() - 1;
    if (m_reference && at >= m_reference->size())
        Error("no such step in the engine's run");
    else if (m_reference)
        Compare((*m_reference)[at], m_traces[at]);
    if (m_stepErrors > MAX_PRINTED)
        std::fprintf(stderr, "vxbench: %s: %s: %u more differences\n", m_side.c_str(),
                     m_traces.back().label.c_str(), m_stepErrors - MAX_PRINTED);
}

TRACE& CHECKER::Trace()
{
    if (!m_open) Step("(outside any step)");
    return m_traces.back();
}

void CHECKER::Error(const std::string& what)
{
    ++m_errors;
    if (++m_stepErrors > MAX_PRINTED) return;
    std::fflush(stdout);
    const char* step = m_traces.empty() ? "start" : m_traces.back().label.c_str();
    std::fprintf(stderr, "vxbench: %s: %s: %s\n", m_side.c_str(), step, what.c_str());
}

std::string CHECKER::Describe(uint32_t i) const
{
    if (i == NONE) return "nothing";
    if (i >= m_n) return "#" + std::to_string(i);
    return "record " + RefOf(i) + " (#" + std::to_string(i) + ")";
}

void CHECKER::Count(uint32_t count)
{
    TRACE& t = Trace();
    t.counted = true;
    t.count = count;
    if (count != Alive())
        Error("the base counts " + std::to_string(count) + " records, " + std::to_string(Alive()) + " exist");
}

void CHECKER::Inserted(uint32_t i, int32_t counter)
{
    TRACE& t = Trace();
    if (!t.items.empty() && counter <= int32_t(t.items.back()))
        Error("insert " + std::to_string(i) + " numbered " + std::to_string(counter) + " after " +
              std::to_string(int32_t(t.items.back())));
    t.items.push_back(uint32_t(counter));
    m_alive[i] = 1;
    m_version[i] = 0;
    m_counter[i] = counter;
}

uint32_t CHECKER::Read(bool found, const ROW& row, uint32_t want, uint64_t op)
{
    TRACE& t = Trace();
    std::string where = "read " + std::to_string(op + 1) + ": ";
    if (!found) {
        Error(where + (want == NONE ? "nothing found" : Describe(want) + " not found"));
        t.items.push_back(NONE);
        return NONE;
    }
    auto at = m_byRef.find(row.ref);
    if (at == m_byRef.end()) {
        Error(where + "unknown reference " + Quote(row.ref));
        t.items.push_back(NONE);
        return NONE;
    }
    uint32_t i = at->second;
    t.items.push_back(i);
    if (want != NONE && i != want) Error(where + Describe(i) + " instead of " + Describe(want));
    if (!m_alive[i]) {
        Error(where + Describe(i) + ", which was deleted");
        return i;
    }
    if (row.no != m_counter[i])
        Error(where + Describe(i) + ": counter " + std::to_string(row.no) + ", expected " +
              std::to_string(m_counter[i]));
    std::string d = Differs(row, MakeRow(i, m_version[i]));
    if (!d.empty()) Error(where + Describe(i) + " version " + std::to_string(m_version[i]) + ": " + d);
    return i;
}

void CHECKER::Extra(const ROW& row, uint64_t op)
{
    auto at = m_byRef.find(row.ref);
    uint32_t i = at == m_byRef.end() ? NONE : at->second;
    Trace().items.push_back(i);
    Error("read " + std::to_string(op + 1) + ": " +
          (i == NONE ? "unknown reference " + Quote(row.ref) : Describe(i)) + " where nothing should be");
}

void CHECKER::ScanBegin(int index)
{
    m_index = index;
    m_rows = 0;
    m_last = NONE;
    m_seen.assign(m_n, 0);
    m_scanStart = Trace().items.size();
    m_scanKeys.clear();
}

void CHECKER::ScanRow(const ROW& row)
{
    m_scanKeys.push_back(KeyOf(m_index, row));
    uint32_t i = Read(true, row, NONE, m_rows++);
    if (i == NONE) return;
    if (m_seen[i]) Error("row " + std::to_string(m_rows) + ": " + Describe(i) + " again");
    m_seen[i] = 1;
    if (m_last != NONE && !InOrder(m_index, m_lastRow, row))
        Error("row " + std::to_string(m_rows) + ": " + Describe(i) + " out of " + kIndexNames[m_index] +
              " order: " + KeyOf(m_index, row) + " after " + KeyOf(m_index, m_lastRow) + " of " +
              Describe(m_last));
    m_last = i;
    m_lastRow = row;
}

void CHECKER::ScanEnd()
{
    // Records of equal keys in a non-unique index come in no promised order
    // (SQLite: by row id; the engine: where the entry went): compared as sets.
    if (m_index >= 2) {
        std::vector<uint32_t>& items = Trace().items;
        for (size_t a = 0, b; a < m_scanKeys.size(); a = b) {
            for (b = a + 1; b < m_scanKeys.size() && m_scanKeys[b] == m_scanKeys[a];) ++b;
            std::sort(items.begin() + long(m_scanStart + a), items.begin() + long(m_scanStart + b));
        }
    }
    uint32_t alive = Alive();
    if (m_rows == alive) return;
    std::string missing;
    int shown = 0;
    for (uint32_t i = 0; i < m_n && shown < 3; ++i)
        if (m_alive[i] && !m_seen[i]) {
            missing += (shown++ ? ", " : "; missing ") + Describe(i);
        }
    Error(std::to_string(m_rows) + " rows, " + std::to_string(alive) + " records exist" + missing);
}

std::vector<uint32_t> CHECKER::AliveByRef() const
{
    std::vector<uint32_t> v;
    v.reserve(m_n);
    for (uint32_t i : m_refOrder)
        if (m_alive[i]) v.push_back(i);
    return v;
}

uint32_t CHECKER::Alive() const
{
    return uint32_t(std::count(m_alive.begin(), m_alive.end(), uint8_t(1)));
}

void CHECKER::Compare(const TRACE& ref, const TRACE& mine)
{
    if (ref.label != mine.label) {
        Error("the engine's step here was '" + ref.label + "'");
        return;
    }
    if (ref.counted != mine.counted || ref.count != mine.count)
        Error("count " + std::to_string(mine.count) + ", the engine's " + std::to_string(ref.count));
    auto item = [&](uint32_t v) {
        if (v == NONE) return std::string("nothing");
        return mine.numbers ? std::to_string(int32_t(v)) : Describe(v);
    };
    size_t common = std::min(ref.items.size(), mine.items.size());
    size_t first = common, differ = 0;
    for (size_t k = 0; k < common; ++k)
        if (ref.items[k] != mine.items[k] && differ++ == 0) first = k;
    if (ref.items.size() != mine.items.size())
        Error(std::to_string(mine.items.size()) + " items read, the engine " +
              std::to_string(ref.items.size()));
    if (differ)
        Error(std::to_string(differ) + " items differ from the engine's; the first, item " +
              std::to_string(first + 1) + ": " + item(mine.items[first]) + ", the engine " +
              item(ref.items[first]));
}

} // namespace vxbench
