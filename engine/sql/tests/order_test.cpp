// The order of the server against the engine's: the same records in a local
// base of the test set and in its tables on the cluster, then every index
// walked, searched by every kind and stepped from each row both ways; the
// server must answer the record the local base reads.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "sqlsets.h"
#include "vodex/sql/sqlcond.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlnav.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlschema.h"
#include "vodex/sql/sqlwrite.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

constexpr short F_CLIENT = 0, F_LIGNE = 1;

// Where a record of each file keeps the number that tells it apart.
struct FILEID {
    short file;
    const char* column;
    size_t offset;
    size_t size;
};
const FILEID kIds[] = {{F_CLIENT, "CL_Rang", 190, 4}, {F_LIGNE, "LI_Octet", 29, 1}};

int32_t IdOf(short file, const unsigned char* record)
{
    int32_t id = 0;
    std::memcpy(&id, record + kIds[file].offset, kIds[file].size);
    return id;
}

// A small fixed generator: the same records on every run.
struct DRAW {
    uint32_t state = 12345;
    size_t operator()(size_t n)
    {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    }
};

using RECORD = std::vector<unsigned char>;

void PutText(RECORD& r, size_t at, size_t size, const char* text)
{
    std::memset(&r[at], 0, size);
    std::memcpy(&r[at], text, std::min(std::strlen(text), size - 1));
}

template <typename T> void Put(RECORD& r, size_t at, T value)
{
    std::memcpy(&r[at], &value, sizeof value);
}

class Order : public PgTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(VX_Init(nullptr, 100, "Tests SQL", VX_INTF_VERSION), 0); }
    static void TearDownTestSuite() { VX_End(); }

    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(desc.Build(Self(), kSet, kVersion), 0);
        ASSERT_EQ(GXCore::Boundary([&] {
                      InstallKeyFunctions(m_conn, sink);
                      CreateFileTables(m_conn, desc, sink);
                      CreateVracTables(m_conn, desc, sink);
                      CreatePrimaryKeys(m_conn, desc, sink);
                      CreateIndexes(m_conn, desc, sink);
                      CreateNavigationProcedures(m_conn, desc, sink);
                  }),
                  0)
            << First();
        char folder[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, folder);
        path = std::string(folder) + m_db + ".vdb";
        DeleteFileA(path.c_str());
        tagPATHREF p = {};
        std::strncpy(p.szPath, path.c_str(), sizeof p.szPath - 1);
        ASSERT_EQ(VX_Create(Self(), &p, 0, 0x53514C54, 0x54455354, 400 * 1024, kSet), 0);
        ASSERT_EQ(VX_Ouvre(Self(), &p, 1, kSet, &base), 0);
        Fill();
    }

    void TearDown() override
    {
        if (base >= 0) VX_Ferme(base);
        DeleteFileA(path.c_str());
        PgTest::TearDown();
    }

    void Insert(short file, RECORD r)
    {
        ASSERT_EQ(VX_Acces(base, VXACC_INSERT, file, r.data()), 0);
        const tagSQLTABLE& t = desc.Files()[size_t(file)];
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        ASSERT_EQ(GXCore::Boundary([&] {
                      FormatInsert(t, false, true, text);
                      BindRecordColumns(t, nullptr, r.data(), cmd);
                      BindCreator(0x54455354, cmd);
                  }),
                  0);
        cmd.SetText(text.Text());
        cmd.SetKind(ADO_KIND_TEXT);
        ASSERT_EQ(cmd.Execute(ADO_KIND_TEXT), 0) << text.Text();
        records[file].push_back(std::move(r));
    }

    // Texts accented, with the euro, of other case and empty; numeric texts
    // of every width; accounts that the "z" orders; dates, reals of both
    // signs, characters holding zero and high bytes. Left out: what the
    // companions' rules order otherwise than the local base (two characters
    // above 127 at one place, an account continued above "z", leading
    // blanks of a numeric text, a date 0 beside 1 January 1900).
    void Fill()
    {
        static const char* const names[] = {"", "A", "a", "\xC9T\xC9", "E\x80", "ETE", "Etf", "z", "\xC9T"};
        static const char* const accounts[] = {"401", "4010", "411", "41", "", "5", "4011", "40"};
        static const char* const pieces[] = {"12", "3", "7", "100", "abc", "", "9999999", "012"};
        static const uint16_t dates[] = {0, 0xF85D, 0x4E2F, 0x4E30, 0xFF9F};
        static const double amounts[] = {-1.5, 0, 2.25, 1e6, -1e6, 0.1, 2.5};
        static const char letters[][4] = {{'A', 0, 0, 0}, {'a', 0, 0, 0}, {'\xE9', 0, 0, 0}, {0, 0, 0, 0}};
        DRAW draw;
        for (int i = 0; i < 300; ++i) {
            RECORD r(498, 0);
            char num[17];
            std::snprintf(num, sizeof num, "%s%d", names[draw(std::size(names))], i);
            PutText(r, 0, 17, i == 0 ? "" : num);
            PutText(r, 53, 14, accounts[draw(std::size(accounts))]);
            PutText(r, 67, 9, pieces[draw(std::size(pieces))]);
            Put(r, 76, dates[draw(std::size(dates))]);
            Put(r, 78, amounts[draw(std::size(amounts))]);
            std::memcpy(&r[186], letters[draw(std::size(letters))], 4);
            Put(r, 190, int32_t(1 + (i * 37) % 1009));
            ASSERT_NO_FATAL_FAILURE(Insert(F_CLIENT, std::move(r)));
        }
        static const int32_t numbers[] = {-5, 0, 1, 2, 70000};
        static const double quantities[] = {0, -2.5, 3.125, 1e9};
        static const int32_t days[] = {0, 0x07D00101, 0x07E8021D, 0x07E80301, 0x270F0C1F};
        for (int i = 0; i < 250; ++i) {
            RECORD r(40, 0);
            PutText(r, 0, 17, names[draw(std::size(names))]);
            Put(r, 17, numbers[draw(std::size(numbers))]);
            Put(r, 21, quantities[draw(std::size(quantities))]);
            r[29] = static_cast<unsigned char>(i);
            Put(r, 36, days[draw(std::size(days))]);
            ASSERT_NO_FATAL_FAILURE(Insert(F_LIGNE, std::move(r)));
        }
    }

    // The index order, both ways.
    std::string OrderBy(short index, bool forward)
    {
        std::string list = IndexColumnList(desc, index), out;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(", ", start);
            if (end == std::string::npos) end = list.size();
            std::string part = list.substr(start, end - start);
            const bool desc = part.size() > 5 && part.compare(part.size() - 5, 5, " DESC") == 0;
            if (desc) part.resize(part.size() - 5);
            out += part + (desc == forward ? " DESC, " : ", ");
            start = end + 2;
        }
        return " ORDER BY " + out + (forward ? "vxMarq" : "vxMarq DESC");
    }

    // The identifying number of each row of a query, in its order.
    std::vector<int32_t> Ids(short file, CADORECORDSET& rows)
    {
        std::vector<int32_t> ids;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            int32_t id = 0;
            rows.GetFields().GetItemByName(kIds[file].column).GetNumericLong(&id);
            ids.push_back(id);
        }
        return ids;
    }
    std::vector<int32_t> Ids(short file, const std::string& sql)
    {
        CADORECORDSET rows;
        EXPECT_EQ(m_conn.Execute(sql.c_str(), ADO_KIND_TEXT, &rows), 0) << sql;
        return Ids(file, rows);
    }

    // The first row of a navigation function called with a key.
    int32_t CallSearch(short index, SQLNAVKIND kind, const RECORD& key)
    {
        const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
        std::string call = "SELECT * FROM " + NavigationFunctionName(desc, index, kind) + "(";
        for (int j = 0; j <= x.nLastSeg; ++j) call += j ? ", ?" : "?";
        call += ")";
        CADOCOMMAND cmd;
        cmd.Create();
        cmd.SetActiveConnection(m_conn);
        cmd.SetText(call.c_str());
        cmd.SetKind(ADO_KIND_TEXT);
        EXPECT_EQ(GXCore::Boundary([&] { BindKeyParts(desc, index, key.data(), cmd); }), 0);
        CADORECORDSET rows;
        EXPECT_EQ(cmd.Execute(ADO_KIND_TEXT, &rows), 0) << call;
        const std::vector<int32_t> ids = Ids(x.nFile, rows);
        return ids.empty() ? -1 : ids[0];
    }

    // The first row of the table under a key or row condition.
    int32_t FirstUnder(short index, bool forward, const std::function<void(SQLTEXT&)>& where)
    {
        const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
        std::vector<char> buffer(SQL_STATEMENT_SIZE);
        SQLTEXT text(buffer.data());
        text.Append("SELECT * FROM ").Append(desc.Files()[size_t(x.nFile)].szName);
        EXPECT_EQ(GXCore::Boundary([&] { where(text); }), 0);
        text.Append(OrderBy(index, forward).c_str()).Append(" LIMIT 1");
        const std::vector<int32_t> ids = Ids(x.nFile, text.Text());
        return ids.empty() ? -1 : ids[0];
    }

    // What the local base reads: the record's number, -1 when it ran off the
    // end (or found nothing equal).
    int32_t LocalRead(short index, short mode, const RECORD& key)
    {
        const short file = desc.Indexes()[size_t(index)].nFile;
        RECORD r = key;
        const short rc = VX_Acces(base, mode, index, r.data());
        if (mode == VXACC_EQUAL) return rc == 0 ? IdOf(file, r.data()) : -1;
        if (rc < 0 || VX_GetFI(base, file) != 0) return -1;
        return IdOf(file, r.data());
    }

    // Both none, or two records of the same key in the index.
    bool SameKey(short index, int32_t a, int32_t b)
    {
        if (a == b) return true;
        if (a < 0 || b < 0) return false;
        const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
        const RECORD* ra = nullptr;
        const RECORD* rb = nullptr;
        for (const RECORD& r : records[x.nFile]) {
            if (IdOf(x.nFile, r.data()) == a) ra = &r;
            if (IdOf(x.nFile, r.data()) == b) rb = &r;
        }
        if (!ra || !rb) return false;
        for (int j = 0; j <= x.nLastSeg; ++j)
            if (std::memcmp(&(*ra)[x.seg[j].nOffset], &(*rb)[x.seg[j].nOffset], x.seg[j].attr[0]) != 0)
                return false;
        return true;
    }

    std::string First() const { return shown.empty() ? std::string() : shown[0]; }

    SQLDESCRIPTION desc;
    std::string path;
    short base = -1;
    std::vector<RECORD> records[2];
    std::vector<std::string> shown;
    SQLERRORSINK sink = [this](const char* text) { shown.push_back(text); };
};

} // namespace

TEST_F(Order, EveryIndexWalksAsTheLocalBase)
{
    for (short index = 0; index < short(desc.Indexes().size()); ++index) {
        const short file = desc.Indexes()[size_t(index)].nFile;
        std::vector<int32_t> local;
        RECORD r(file == F_CLIENT ? 498 : 40, 0);
        for (short rc = VX_Acces(base, VXACC_FIRST, index, r.data()); rc == 0;
             rc = VX_Acces(base, VXACC_NEXT, index, r.data()))
            local.push_back(IdOf(file, r.data()));
        ASSERT_EQ(local.size(), records[file].size()) << desc.Indexes()[size_t(index)].szName;
        const std::string table = desc.Files()[size_t(file)].szName;
        EXPECT_EQ(Ids(file, "SELECT * FROM " + table + OrderBy(index, true)), local)
            << desc.Indexes()[size_t(index)].szName;
    }
}

TEST_F(Order, EverySearchKindFindsTheLocalRecord)
{
    const struct {
        short mode;
        SQLNAVKIND kind;
        bool forward;
    } kinds[] = {{VXACC_LESSER, SQLNAV_LESSER, false},
                 {VXACC_GREATER, SQLNAV_GREATER, true},
                 {VXACC_EQLESSER, SQLNAV_EQLESSER, false},
                 {VXACC_EQGREATER, SQLNAV_EQGREATER, true},
                 {VXACC_EQUAL, SQLNAV_EQUAL, true}};
    DRAW draw;
    for (short index = 0; index < short(desc.Indexes().size()); ++index) {
        const short file = desc.Indexes()[size_t(index)].nFile;
        const std::vector<RECORD>& all = records[file];
        // Keys of the records and keys mixed from two records, which
        // mostly name no record.
        std::vector<RECORD> keys;
        for (size_t i = 0; i < all.size(); i += 7) keys.push_back(all[i]);
        for (int i = 0; i < 40; ++i) {
            RECORD k = all[draw(all.size())];
            const RECORD& other = all[draw(all.size())];
            const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
            const int j = int(draw(size_t(x.nLastSeg) + 1));
            std::memcpy(&k[x.seg[j].nOffset], &other[x.seg[j].nOffset], x.seg[j].attr[0]);
            keys.push_back(k);
        }
        for (const RECORD& key : keys) {
            for (const auto& k : kinds) {
                const int32_t local = LocalRead(index, k.mode, key);
                const std::string where = std::string(desc.Indexes()[size_t(index)].szName) + " kind " +
                                          std::to_string(k.mode) + " key of " +
                                          std::to_string(IdOf(file, key.data()));
                const int32_t called = CallSearch(index, k.kind, key);
                const int32_t first = FirstUnder(index, k.forward, [&](SQLTEXT& t) {
                    AppendKeyWhere(desc, index, k.mode, key.data(), t);
                });
                if (k.mode == VXACC_EQLESSER || k.mode == VXACC_EQUAL) {
                    // Among equal keys the local base reads the first; the
                    // server's lesser-or-equal order runs backward to the
                    // last mark and its equal search orders nothing: the
                    // same key either way.
                    EXPECT_TRUE(SameKey(index, called, local)) << where << ": " << called << " " << local;
                    EXPECT_TRUE(SameKey(index, first, local))
                        << where << " (condition): " << first << " " << local;
                } else {
                    EXPECT_EQ(called, local) << where;
                    EXPECT_EQ(first, local) << where << " (condition)";
                }
            }
        }
    }
}

TEST_F(Order, NextAndPreviousOfEveryRowAsTheLocalWalk)
{
    for (short index = 0; index < short(desc.Indexes().size()); ++index) {
        const tagSQLINDEX& x = desc.Indexes()[size_t(index)];
        const std::vector<RECORD>& all = records[x.nFile];
        std::vector<int32_t> walk;
        RECORD r(all[0].size(), 0);
        for (short rc = VX_Acces(base, VXACC_FIRST, index, r.data()); rc == 0;
             rc = VX_Acces(base, VXACC_NEXT, index, r.data()))
            walk.push_back(IdOf(x.nFile, r.data()));
        for (size_t i = 0; i < all.size(); ++i) {
            const int32_t id = IdOf(x.nFile, all[i].data());
            const size_t at = size_t(std::find(walk.begin(), walk.end(), id) - walk.begin());
            ASSERT_LT(at, walk.size());
            const int32_t next = at + 1 < walk.size() ? walk[at + 1] : -1;
            const int32_t prev = at > 0 ? walk[at - 1] : -1;
            std::vector<std::string> literals;
            for (int j = 0; j <= x.nLastSeg; ++j)
                literals.push_back(FormatKeyLiteral(desc, index, j, all[i].data()));
            const std::string mark = std::to_string(i + 1);
            const std::string where = std::string(x.szName) + " from " + std::to_string(id);
            EXPECT_EQ(
                FirstUnder(index, true,
                           [&](SQLTEXT& t) { AppendRowWhere(desc, index, 8, literals, mark.c_str(), t); }),
                next)
                << where;
            EXPECT_EQ(
                FirstUnder(index, false,
                           [&](SQLTEXT& t) { AppendRowWhere(desc, index, 7, literals, mark.c_str(), t); }),
                prev)
                << where;
            const std::vector<int32_t> after =
                Ids(x.nFile,
                    "SELECT * FROM " + NavigationFunctionName(desc, index, SQLNAV_NEXT) + "(" + mark + ")");
            EXPECT_EQ(after.empty() ? -1 : after[0], next) << where << " (function)";
            const std::vector<int32_t> before =
                Ids(x.nFile,
                    "SELECT * FROM " + NavigationFunctionName(desc, index, SQLNAV_PREV) + "(" + mark + ")");
            EXPECT_EQ(before.empty() ? -1 : before[0], prev) << where << " (function)";
        }
    }
}
