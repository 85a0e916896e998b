// Temporary indexes over a file of the SQL engine object, and the vrac
// records, against the cluster: an index filled in one statement and one
// walked through a filter between two records, an empty one that reads
// nothing, a build cancelled half-way that leaves neither index nor table.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gxcore/boundary.h"
#include "pgtest.h"
#include "recordbase.h"
#include "sqlsets.h"

using namespace sqltest;
using namespace SqlSets;

namespace {

enum : short { F_LIGNE = 1, ILI_CLIENT = 6, P_TAUX = 1 };

using IMAGE = std::vector<unsigned char>;
using VodexCore::tagDEFSSINDEX;
using VodexCore::tagTMARQUEUR;

class TmpIndexes : public StartedFor<PgTest> {
protected:
    void SetUp() override
    {
        PgTest::SetUp();
        ASSERT_EQ(
            GXCore::Boundary([&] { base = std::make_unique<RECORDBASE>(m_conn, kSet, kVersion, &progress); }),
            0);
        numAt = base->OffsetOf(F_LIGNE, "LI_Num");
        // Lines C/1 to C/6, and their numbers in descending order by the
        // temporary index.
        Exec("INSERT INTO F_LIGNE (LI_Client, LI_Num) SELECT 'C', g FROM generate_series(1, 6) g");
        descending = {numAt, 4, 12};
        base->ClearSent();
    }
    void TearDown() override
    {
        base.reset();
        PgTest::TearDown();
    }

    // Runs an operation inside the engine's call bracket; its code.
    template <class F> short Call(F&& f)
    {
        base->InitProc(101, F_LIGNE);
        const short code = GXCore::Boundary([&] {
            base->BaseRestore();
            f();
        });
        base->BaseFin();
        return code;
    }

    // The numbers of the records of an index in its order.
    std::string Walk(short index)
    {
        IMAGE r(size_t(base->GetRecLen(F_LIGNE)) + 16, 0);
        tagTMARQUEUR m{};
        int32_t fi = 0;
        std::string out;
        short answer = 0;
        EXPECT_EQ(Call([&] { answer = base->ReadFirst(index, r.data(), &m, &fi); }), 0);
        while (answer == 0) {
            int32_t n = 0;
            std::memcpy(&n, r.data() + numAt, sizeof n);
            out += (out.empty() ? "" : " ") + std::to_string(n);
            EXPECT_EQ(Call([&] { answer = base->ReadNext(index, r.data(), &m, &fi); }), 0);
        }
        return out;
    }

    uint32_t MarkOf(int num)
    {
        return uint32_t(
            std::stoi(Scalar(("SELECT vxMarq FROM F_LIGNE WHERE LI_Num = " + std::to_string(num)).c_str())));
    }

    int IndexTables()
    {
        return std::stoi(
            Scalar("SELECT count(*) FROM pg_class WHERE relname LIKE '#INDEX%' AND relkind = 'r'"));
    }

    RECORDBASE::PROGRESS progress;
    std::unique_ptr<RECORDBASE> base;
    uint16_t numAt = 0;
    tagDEFSSINDEX descending{};
};

short KeepOdd(void* user, void* record)
{
    int32_t n = 0;
    std::memcpy(&n, static_cast<unsigned char*>(record) + *static_cast<uint16_t*>(user), sizeof n);
    return n % 2 ? 1 : 0;
}

// Reads the first record of the source index on the same base, which closes
// the file's cursor under the walk, and keeps every record.
struct NESTED {
    RECORDBASE* base;
    int reads = 0;
};
short ReadFirstAndKeep(void* user, void* record)
{
    auto* n = static_cast<NESTED*>(user);
    std::vector<unsigned char> r(size_t(n->base->GetRecLen(F_LIGNE)) + 16, 0);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    if (GXCore::Boundary([&] { n->base->ReadFirst(ILI_CLIENT, r.data(), &m, &fi); }) == 0) ++n->reads;
    return 1;
}

short Refuse(void*, void*)
{
    return -2511;
}

} // namespace

// A whole regular index without filter fills the table in one statement;
// the walk follows the new order, and passes over a record deleted since.
TEST_F(TmpIndexes, WholeIndexFilledInOneStatementAndWalkedInItsOrder)
{
    short index = 0;
    ASSERT_EQ(
        Call([&] { base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, nullptr, 0, 0, nullptr, &index); }),
        0);
    EXPECT_TRUE(index & 0x8000);
    EXPECT_EQ(base->Sent("INSERT INTO \"#INDEX"), 1);
    // Its table has its key and the records' marks as indexes, beside its
    // primary key.
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_indexes WHERE tablename LIKE '#INDEX%'"), "3");
    EXPECT_EQ(Walk(index), "6 5 4 3 2 1");
    Exec("DELETE FROM F_LIGNE WHERE LI_Num IN (6, 3)");
    EXPECT_EQ(Walk(index), "5 4 2 1");

    uint32_t count = 0;
    EXPECT_EQ(Call([&] { base->GetNbElem(F_LIGNE, index, &count); }), 0);
    EXPECT_EQ(count, 6u); // the entries, gone records included
    ASSERT_EQ(Call([&] { base->DisposeIndex(index); }), 0);
    EXPECT_EQ(IndexTables(), 0);
    EXPECT_EQ(base->GetTmpIndexUsed(), 0);
}

// Between the records 2 and 5 through a filter that keeps the odd numbers:
// the filter sees each record of the walk once; the first and last marks
// equal give the index of that one record; -1 for both reads nothing.
TEST_F(TmpIndexes, WalkBetweenTwoRecordsThroughAFilter)
{
    short index = 0;
    ASSERT_EQ(Call([&] {
                  base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, &numAt, MarkOf(2), MarkOf(5), KeepOdd,
                                 &index);
              }),
              0);
    EXPECT_EQ(Walk(index), "5 3");
    EXPECT_EQ(progress.steps, 4);

    short one = 0;
    ASSERT_EQ(Call([&] {
                  base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, nullptr, MarkOf(4), MarkOf(4), nullptr,
                                 &one);
              }),
              0);
    EXPECT_EQ(Walk(one), "4");

    base->ClearSent();
    short empty = 0;
    ASSERT_EQ(Call([&] {
                  base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, nullptr, 0xFFFFFFFF, 0xFFFFFFFF,
                                 nullptr, &empty);
              }),
              0);
    EXPECT_EQ(base->Sent("F_LIGNE"), 0);
    EXPECT_EQ(Walk(empty), "");
    EXPECT_EQ(IndexTables(), 3);
}

// A build cancelled at its third record, or ended by the filter's error,
// leaves no temporary index and no table.
TEST_F(TmpIndexes, CancelledOrRefusedBuildLeavesNothing)
{
    progress.stopAt = 2;
    short index = 0;
    EXPECT_EQ(Call([&] {
                  base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, &numAt, MarkOf(1), 0, KeepOdd, &index);
              }),
              -2602);
    EXPECT_EQ(progress.steps, 3);
    EXPECT_EQ(base->GetTmpIndexUsed(), 0);
    EXPECT_EQ(IndexTables(), 0);

    progress.stopAt = 0;
    EXPECT_EQ(
        Call([&] { base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, nullptr, 0, 0, Refuse, &index); }),
        -2511);
    EXPECT_EQ(base->GetTmpIndexUsed(), 0);
    EXPECT_EQ(IndexTables(), 0);
}

// A repeated vrac whose table holds only its second element: the write
// inserts the others and rewrites that one, a row past the last element
// stays; a vrac never written reads -2376 and is not stored.
TEST_F(TmpIndexes, RepeatedVracWrittenOverItsOnlyRow)
{
    bool stored = true;
    ASSERT_EQ(Call([&] { stored = base->IsVracStored(P_TAUX); }), 0);
    EXPECT_FALSE(stored);
    std::vector<double> rates(12, 0.0);
    EXPECT_EQ(Call([&] { base->LitVrac(P_TAUX, short(rates.size() * 8), rates.data()); }), -2376);

    Exec("INSERT INTO P_TAUX (TX_Taux, vxIndice) VALUES (9.5, 2), (7.25, 14)");
    ASSERT_EQ(Call([&] { base->LitVrac(P_TAUX, short(rates.size() * 8), rates.data()); }), 0);
    EXPECT_EQ(rates[0], 0.0);
    EXPECT_EQ(rates[1], 9.5);
    const std::string before = Scalar("SELECT vxMarq FROM P_TAUX WHERE vxIndice = 2");

    for (size_t i = 0; i < rates.size(); ++i) rates[i] = double(i + 1) / 4;
    ASSERT_EQ(Call([&] { base->EcritVrac(P_TAUX, short(rates.size() * 8), rates.data()); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM P_TAUX"), "13");
    EXPECT_EQ(Scalar("SELECT vxMarq FROM P_TAUX WHERE vxIndice = 2"), before);
    EXPECT_EQ(Scalar("SELECT count(*) FROM P_TAUX WHERE vxIndice = 14 AND TX_Taux = 7.25"), "1");
    std::vector<double> back(12, -1.0);
    ASSERT_EQ(Call([&] { base->LitVrac(P_TAUX, short(back.size() * 8), back.data()); }), 0);
    EXPECT_EQ(back, rates);
    ASSERT_EQ(Call([&] { stored = base->IsVracStored(P_TAUX); }), 0);
    EXPECT_TRUE(stored);
}

// A temporary file with fields is a session table of those columns, its
// indexes indexes of that table: records written, rewritten, walked in
// either index and deleted; without fields, a column per key part and the
// whole record. Disposing of the file drops its table.
TEST_F(TmpIndexes, TemporaryFilesWrittenAndWalkedThroughTheirIndexes)
{
    using VodexCore::tagDEFFILEINDEX;
    using VodexCore::tagDEFSQLFIELD;
    tagDEFSQLFIELD fields[2] = {{11, 8, "TF_Code"}, {4, 2, "TF_Num"}};
    tagDEFFILEINDEX indexes[2] = {};
    indexes[0].nPartNb = 0;
    indexes[0].parts[0] = {0, 10, 0};
    indexes[1].nPartNb = 0;
    indexes[1].parts[0] = {11, 4, 12};
    short numbers[2] = {}, file = 0;
    ASSERT_EQ(Call([&] { base->NewTmpFile(2, fields, 0, 2, indexes, numbers, &file); }), 0);
    const std::string table = "#FICHIER" + std::to_string(file & 0x7FFF);
    EXPECT_EQ(Scalar(("SELECT count(*) FROM pg_class WHERE relname = '" + table + "'").c_str()), "1");
    // One server index for each of its indexes, beside its primary key.
    EXPECT_EQ(Scalar(("SELECT count(*) FROM pg_indexes WHERE tablename = '" + table + "'").c_str()), "3");

    const char* codes[] = {"b", "a", "c"};
    for (int i = 0; i < 3; ++i) {
        IMAGE r(15, 0);
        std::memcpy(r.data(), codes[i], 1);
        const int32_t n = 10 * (i + 1);
        std::memcpy(r.data() + 11, &n, sizeof n);
        tagTMARQUEUR m{};
        ASSERT_EQ(Call([&] { base->WriteRecord(file, r.data(), &m, nullptr, 0); }), 0);
        EXPECT_EQ(m.nIndex, 255);
        EXPECT_EQ(m.nValid, 1);
    }
    auto walk = [&](short index, bool forward) {
        IMAGE r(15, 0);
        tagTMARQUEUR m{};
        int32_t fi = 0;
        std::string out;
        short answer = 0;
        EXPECT_EQ(Call([&] {
                      answer = forward ? base->ReadFirst(index, r.data(), &m, &fi)
                                       : base->ReadLast(index, r.data(), &m, &fi);
                  }),
                  0);
        while (answer == 0) {
            out += reinterpret_cast<const char*>(r.data());
            EXPECT_EQ(Call([&] {
                          answer = forward ? base->ReadNext(index, r.data(), &m, &fi)
                                           : base->ReadPrevious(index, r.data(), &m, &fi);
                      }),
                      0);
        }
        return out;
    };
    EXPECT_EQ(walk(numbers[0], true), "abc");
    EXPECT_EQ(walk(numbers[0], false), "cba");
    EXPECT_EQ(walk(numbers[1], true), "cab");

    IMAGE r(15, 0);
    std::memcpy(r.data(), "a", 1);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    short answer = -1;
    ASSERT_EQ(Call([&] { answer = base->ReadSearch(numbers[0], 17, r.data(), &m, &fi); }), 0);
    EXPECT_EQ(answer, 0);
    r[0] = 'd';
    uint16_t mask = 0;
    ASSERT_EQ(Call([&] { mask = base->UpdateRecord(file, r.data(), &m, 0); }), 0);
    EXPECT_EQ(mask, 1);
    EXPECT_EQ(walk(numbers[0], true), "bcd");
    ASSERT_EQ(Call([&] { base->DeleteRecord(file, &m, 0); }), 0);
    EXPECT_EQ(walk(numbers[1], true), "cb");

    short bare = 0, bareIndex = 0;
    ASSERT_EQ(Call([&] { base->NewTmpFile(0, nullptr, 15, 1, indexes, &bareIndex, &bare); }), 0);
    IMAGE whole(15, 0);
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = uint8_t(i == 0 ? 'z' : i == 1 ? 0 : 0xA0 + i);
    ASSERT_EQ(Call([&] { base->WriteRecord(bare, whole.data(), &m, nullptr, 0); }), 0);
    IMAGE back(15, 0);
    ASSERT_EQ(Call([&] { answer = base->ReadFirst(bareIndex, back.data(), &m, &fi); }), 0);
    EXPECT_EQ(back, whole);
    const std::string bareTable = "#FICHIER" + std::to_string(bare & 0x7FFF);
    EXPECT_EQ(
        Scalar(("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attnum > 0 AND "
                "attrelid = (SELECT oid FROM pg_class WHERE relname = '" +
                bareTable + "')")
                   .c_str()),
        "champs0,vxchamps0,vxtmpdata,vxmarq");

    ASSERT_EQ(Call([&] { base->DisposeTmpFile(file); }), 0);
    ASSERT_EQ(Call([&] { base->DisposeTmpFile(bare); }), 0);
    EXPECT_EQ(Scalar("SELECT count(*) FROM pg_class WHERE relname LIKE '#FICHIER%'"), "0");
    EXPECT_EQ(base->GetTmpFileUsed(), 0);
}

// A filter that reads the same file closes the walk's cursor: the walk goes
// on from the position it published, each step reading a batch again.
TEST_F(TmpIndexes, FilterReadingTheSameFileLeavesTheWalkWhole)
{
    NESTED nested{base.get()};
    short index = 0;
    ASSERT_EQ(Call([&] {
                  base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &descending, &nested, 0, 0, ReadFirstAndKeep,
                                 &index);
              }),
              0);
    EXPECT_EQ(nested.reads, 6);
    EXPECT_EQ(base->Sent("VX_NextILI_CLIENT"), 6);
    EXPECT_EQ(Walk(index), "6 5 4 3 2 1");
}

// A record's key in a temporary index against its key now: a rewritten key
// field differs, another field does not; an ordinary index always holds the
// current key; a record the index never took, or one gone, has no key to
// compare (-2428).
TEST_F(TmpIndexes, ARecordsKeyInATemporaryIndexIsComparedWithItsKeyNow)
{
    Exec("UPDATE F_LIGNE SET LI_Qte = LI_Num");
    const tagDEFSSINDEX quantity = {base->OffsetOf(F_LIGNE, "LI_Qte"), 8, 5};
    short index = 0;
    ASSERT_EQ(Call([&] { base->NewIndex(F_LIGNE, ILI_CLIENT, 0, &quantity, &numAt, 0, 0, KeepOdd, &index); }),
              0);
    auto modified = [&](short x, uint32_t mark) {
        short answer = -1;
        const short code = Call([&] { answer = base->IsRecIndexModified(x, mark); });
        return code ? code : answer;
    };
    const uint32_t three = MarkOf(3);
    EXPECT_EQ(modified(index, three), 0);
    Exec("UPDATE F_LIGNE SET LI_Octet = 7 WHERE LI_Num = 3");
    EXPECT_EQ(modified(index, three), 0) << "not a field of the key";
    Exec("UPDATE F_LIGNE SET LI_Qte = 30 WHERE LI_Num = 3");
    EXPECT_EQ(modified(index, three), 1);
    EXPECT_EQ(modified(ILI_CLIENT, three), 0);
    EXPECT_EQ(modified(index, MarkOf(2)), -2428) << "kept out by the filter";
    const uint32_t five = MarkOf(5);
    Exec("DELETE FROM F_LIGNE WHERE LI_Num = 5");
    EXPECT_EQ(modified(index, five), -2428);
}
