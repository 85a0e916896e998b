// Damaged bases: bases made here and then damaged by patching their bytes.
// Every damage must end the operation with a damage code that says where it
// was found, never a loop, a crash or another record handed out as status 0.
#include <functional>
#include <map>
#include <string>

#include "indexpages.h"
#include "localnav_test.h"

using namespace navtest;
using namespace VodexCore::VodexFile::LocalFormat;
using VodexCore::VodexFile::CLOCALINDEXPAGES;
using VodexCore::VodexFile::LEAFKNOWN;

namespace {

// The failure an operation throws (code 0 when none).
template <class F> GXCore::FAILINFO Failure(F&& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e;
    }
    return GXCore::FAILINFO();
}

std::string Text(const GXCore::FAILINFO& f)
{
    return f.GetText() ? f.GetText() : "";
}

// Damage written into the closed base file, then the base opened again.
void Patch(CBASE& b, const std::function<void(std::vector<uint8_t>&)>& damage)
{
    b.Close();
    std::vector<uint8_t> bytes = ReadAll(b.Path());
    ASSERT_FALSE(bytes.empty());
    damage(bytes);
    WriteAll(b.Path(), bytes);
    b.Open();
}

// Offset in the file of the page at distance d.
size_t PageAt(const std::vector<uint8_t>& bytes, uint32_t d)
{
    return bytes.size() - d;
}

// The leaves of an index in chain order, from its walk.
std::vector<uint32_t> Leaves(CBASE& b, short index)
{
    std::vector<uint32_t> leaves;
    std::vector<uint8_t> img = b.Image(b->GetRec(index));
    tagTMARQUEUR m{};
    int32_t fi = 0;
    for (short r = b->ReadFirst(index, img.data(), &m, &fi); r == 0;
         r = b->ReadNext(index, img.data(), &m, &fi)) {
        const uint32_t page = m.nPos & ~(PAGE - 1);
        if (leaves.empty() || leaves.back() != page) leaves.push_back(page);
    }
    return leaves;
}

// Records 3, 6, 9 ... of file 0 in a base of set 3132 (index 0 on the
// number, index 1 on text and number), or of set 3120 all with the same
// text (index 1 on the text alone): addresses by number.
std::map<uint32_t, uint32_t> Fill(CBASE& b, int n, bool sameText = false)
{
    std::map<uint32_t, uint32_t> adr;
    for (int i = 1; i <= n; ++i) {
        std::vector<uint8_t> img = b.Image(0);
        b.PutLong(img, 0, 0, uint32_t(3 * i));
        b.PutText(img, 1, 0, sameText ? std::string("X") : "T" + std::to_string(i));
        adr[uint32_t(3 * i)] = b.Insert(0, img);
    }
    return adr;
}

// Reads an index forward (or backward) until it stops, at most limit reads:
// the last status or failure, and the reads made.
struct RUN {
    GXCore::FAILINFO fail;
    short status = 0;
    int reads = 0;
};

RUN ReadOn(CBASE& b, short index, bool forward, int limit, const std::vector<uint8_t>* start = nullptr)
{
    RUN run;
    std::vector<uint8_t> img = b.Image(b->GetRec(index));
    tagTMARQUEUR m{};
    int32_t fi = 0;
    run.fail = Failure([&] {
        if (start) {
            img = *start;
            run.status = b->ReadSearch(index, 17, img.data(), &m, &fi);
        } else {
            run.status =
                forward ? b->ReadFirst(index, img.data(), &m, &fi) : b->ReadLast(index, img.data(), &m, &fi);
        }
        while (run.status == 0 && ++run.reads < limit)
            run.status = forward ? b->ReadNext(index, img.data(), &m, &fi)
                                 : b->ReadPrevious(index, img.data(), &m, &fi);
    });
    return run;
}

} // namespace

// A leaf chain that loops ends the reads with the index's damage code within
// a bounded number of pages, naming the base, the index and the page.
TEST(LocalDamage, LeafChainLoopsEndTheReads)
{
    CBASE healthy(SET_30002, "damage_chain");
    const int N = 400;
    Fill(healthy, N);
    const std::vector<uint32_t> leaves = Leaves(healthy, 0);
    ASSERT_GE(leaves.size(), 6u);
    healthy.Close();
    const uint32_t first = leaves.front(), last = leaves.back(), second = leaves[1], third = leaves[2];
    struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool forward;
        bool fromMiddle;
    } const cases[] = {
        {"the last leaf points to itself",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, last) + PG_NEXT], last); }, true, false},
        {"the last leaf points to the first",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, last) + PG_NEXT], first); }, true, false},
        {"a leaf points back to the one before it",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, third) + PG_NEXT], second); }, true, false},
        {"a ring linked both ways, entered in the middle",
         [&](std::vector<uint8_t>& f) {
             PutBE32(&f[PageAt(f, last) + PG_NEXT], first);
             PutBE32(&f[PageAt(f, first) + PG_PREV], last);
         },
         true, true},
        {"backward: the first leaf points to the last",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, first) + PG_PREV], last); }, false, false},
        {"backward: a leaf points to itself",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, second) + PG_PREV], second); }, false, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBASE b(SET_30002, healthy.Path(), "damage_chain_" + std::to_string(n++));
        Patch(b, c.damage);
        std::vector<uint8_t> key = b.Image(0);
        b.PutLong(key, 0, 0, 3 * 100); // a record of a middle leaf
        const RUN run = ReadOn(b, 0, c.forward, 4 * N, c.fromMiddle ? &key : nullptr);
        EXPECT_EQ(run.fail.GetErreur(), -2102)
            << "status " << run.status << " after " << run.reads << " reads";
        EXPECT_LT(run.reads, 2 * N);
        EXPECT_NE(Text(run.fail).find(b.Path()), std::string::npos) << Text(run.fail);
        EXPECT_NE(Text(run.fail).find("index 0, page "), std::string::npos) << Text(run.fail);
    }
}

// A ring of leaves whose keys are all equal, linked both ways: no crossing
// looks wrong, so only the run of crossings can tell it loops.
TEST(LocalDamage, RingOfEqualKeysEndsWithinThePagesOfTheIndexArea)
{
    CBASE b(SET_20003, "damage_ring", 400000);
    const int N = 150;
    Fill(b, N, true);
    const std::vector<uint32_t> leaves = Leaves(b, 1);
    ASSERT_GE(leaves.size(), 4u);
    const uint32_t first = leaves.front(), last = leaves.back();
    Patch(b, [&](std::vector<uint8_t>& f) {
        PutBE32(&f[PageAt(f, last) + PG_NEXT], first);
        PutBE32(&f[PageAt(f, first) + PG_PREV], last);
    });
    std::vector<uint8_t> key = b.Image(0);
    b.PutText(key, 1, 0, "X");
    const RUN run = ReadOn(b, 1, true, 100 * N, &key);
    EXPECT_EQ(run.fail.GetErreur(), -2102 - 1)
        << "status " << run.status << " after " << run.reads << " reads";
    // The index area holds at most (index space used / 512) pages.
    EXPECT_LT(run.reads, 4 * N);
    EXPECT_NE(Text(run.fail).find("index 1, page "), std::string::npos) << Text(run.fail);
    // Leaf crossings that change direction never count as a loop: back and
    // forth across one boundary, far more often than there are pages.
    Patch(b, [&](std::vector<uint8_t>& f) {
        PutBE32(&f[PageAt(f, last) + PG_NEXT], 0);
        PutBE32(&f[PageAt(f, first) + PG_PREV], 0);
    });
    std::vector<uint8_t> img = b.Image(0);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    ASSERT_EQ(b->ReadFirst(1, img.data(), &m, &fi), 0);
    while (((m.nPos & ~(PAGE - 1)) == first)) ASSERT_EQ(b->ReadNext(1, img.data(), &m, &fi), 0);
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Code([&] { b->ReadPrevious(1, img.data(), &m, &fi); }), 0) << i;
        ASSERT_EQ(Code([&] { b->ReadNext(1, img.data(), &m, &fi); }), 0) << i;
    }
    // Whole scans one after the other are no loop either.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(b.Walk(1).size(), size_t(N));
}

// An entry whose pointer names another record: the read of its key and the
// delete through it are refused; nothing changes.
TEST(LocalDamage, RecordOfAnotherKeyIsNeverReturnedNorDeleted)
{
    CBASE b(SET_30002, "damage_pointer");
    const int N = 120;
    std::map<uint32_t, uint32_t> adr = Fill(b, N);
    // The entry of number 3 (the first of index 0) now names record 6.
    tagTMARQUEUR m{};
    int32_t fi = 0;
    ASSERT_EQ(b->ReadFirst(0, nullptr, &m, &fi), 0);
    const uint32_t leaf = m.nPos & ~(PAGE - 1), off = m.nPos & (PAGE - 1);
    Patch(b, [&](std::vector<uint8_t>& f) {
        const size_t e = PageAt(f, leaf) + PageHeaderLen(3) + off;
        ASSERT_EQ(GetBE32(&f[e]), adr[3]);
        PutBE32(&f[e], adr[6]);
    });
    std::vector<uint8_t> img = b.Image(0);
    b.PutLong(img, 0, 0, 3);
    const GXCore::FAILINFO read = Failure([&] { b->ReadSearch(0, 17, img.data(), &m, &fi); });
    EXPECT_EQ(read.GetErreur(), -2102);
    EXPECT_NE(Text(read).find("index 0, page " + std::to_string(leaf)), std::string::npos) << Text(read);
    // Positioned there without reading (no buffer), a delete is refused too.
    ASSERT_EQ(b->ReadFirst(0, nullptr, &m, &fi), 0);
    EXPECT_EQ(m.nRec, adr[6]);
    EXPECT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), -2102);
    uint32_t count = 0;
    b->GetNbElem(0, 0, &count);
    EXPECT_EQ(count, uint32_t(N));
    EXPECT_EQ(b.GetLong(b.Read(1, adr[6]), 0, 0), 6u) << "record 6 is still there";
    EXPECT_EQ(b.Verify(0), -2017);
}

// An entry whose key bytes changed (order kept): the read through it, a
// delete of its record and the tree walk all report it.
TEST(LocalDamage, EntryKeyThatIsNotItsRecordsIsReported)
{
    CBASE b(SET_30002, "damage_key");
    const int N = 120;
    std::map<uint32_t, uint32_t> adr = Fill(b, N);
    // Number 30's entry in index 0 says 31 (between 30 and 33: still in order).
    std::vector<uint8_t> img = b.Image(0);
    b.PutLong(img, 0, 0, 30);
    tagTMARQUEUR m{};
    int32_t fi = 0;
    ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
    const uint32_t leaf = m.nPos & ~(PAGE - 1), off = m.nPos & (PAGE - 1);
    Patch(b, [&](std::vector<uint8_t>& f) { PutBE32(&f[PageAt(f, leaf) + PageHeaderLen(3) + off + 4], 31); });
    const RUN run = ReadOn(b, 0, true, 4 * N);
    EXPECT_EQ(run.fail.GetErreur(), -2102);
    EXPECT_EQ(run.reads, 9) << "the nine records before it were read";
    EXPECT_NE(Text(run.fail).find("record " + std::to_string(adr[30])), std::string::npos) << Text(run.fail);
    // Reached through index 1, the record's delete meets the entry of index 0.
    b.Read(1, adr[30], &m);
    EXPECT_EQ(Code([&] { b->DeleteRecord(0, &m, 0); }), -2102);
    EXPECT_EQ(b.GetLong(b.Read(1, adr[30]), 0, 0), 30u);
    const GXCore::FAILINFO walk = Failure([&] { b->WalkTree(0); });
    EXPECT_EQ(walk.GetErreur(), -2017);
    EXPECT_NE(Text(walk).find("key differs"), std::string::npos) << Text(walk);
    EXPECT_EQ(b.Verify(1), 0);
}

// The tree walk gives the keys it walked and holds the record-count table
// against them.
TEST(LocalDamage, WalkTreeCountsKeysAndChecksTheRecordCount)
{
    CBASE b(SET_30002, "damage_walk");
    const int N = 250;
    Fill(b, N);
    uint32_t keys = 0;
    EXPECT_EQ(Code([&] { keys = b->WalkTree(0); }), 0);
    EXPECT_EQ(keys, uint32_t(N));
    EXPECT_EQ(Code([&] { keys = b->WalkTree(1); }), 0);
    EXPECT_EQ(keys, uint32_t(N));
    const uint32_t counts = b->Description().GetFileDescAdr();
    Patch(b, [&](std::vector<uint8_t>& f) { PutBE32(&f[counts], N + 1); });
    for (short i = 0; i < 2; ++i) {
        const GXCore::FAILINFO f = Failure([&] { b->WalkTree(i); });
        EXPECT_EQ(f.GetErreur(), -2017);
        EXPECT_NE(Text(f).find("file 0, index " + std::to_string(i)), std::string::npos) << Text(f);
        EXPECT_NE(Text(f).find(b.Path()), std::string::npos) << Text(f);
    }
}

namespace {

// A read at a record address, as SetRecordPos makes it.
GXCore::FAILINFO ReadAt(CBASE& b, short index, uint32_t rec)
{
    std::vector<uint8_t> img = b.Image(b->GetRec(index));
    tagTMARQUEUR m{};
    return Failure([&] { b->SetRecordPos(index, rec, img.data(), &m); });
}

} // namespace

// Lengths no engine writes: a record block whose stored length is not its
// file's, a long text shorter than its own length prefix.
TEST(LocalDamage, ImpossibleLengthsAreRefused)
{
    CBASE b(SET_30002, "damage_len");
    std::map<uint32_t, uint32_t> adr = Fill(b, 20);
    const uint32_t rec = adr[9];
    const uint16_t stored = uint16_t(b->Description().GetRecLen(0));
    for (int delta : {-1, -20, +2}) {
        SCOPED_TRACE(delta);
        Patch(b, [&](std::vector<uint8_t>& f) { PutBE16(&f[rec + 4], uint16_t(stored + delta)); });
        const GXCore::FAILINFO f = ReadAt(b, 0, rec);
        EXPECT_EQ(f.GetErreur(), -2017);
        EXPECT_NE(Text(f).find("file 0, block " + std::to_string(rec)), std::string::npos) << Text(f);
    }
    // The right stored length in a cell too small for it: the record is read
    // with its block in one piece, and nothing past the cell is taken for it.
    Patch(b, [&](std::vector<uint8_t>& f) {
        PutBE16(&f[rec + 4], stored);
        PutBE16(&f[rec], 16);
    });
    const GXCore::FAILINFO small = ReadAt(b, 0, rec);
    EXPECT_EQ(small.GetErreur(), -2017);
    EXPECT_NE(Text(small).find("block " + std::to_string(rec) + ": a record of"), std::string::npos)
        << Text(small);

    // A long text of a 300-byte field: a two-byte prefix.
    CBASE t(SET_60000, "damage_longtext");
    std::vector<uint8_t> img = t.Image(0);
    t.PutText(img, 0, 0, "REF1");
    t.PutLongText(img, 0, 0, "hello there");
    const uint32_t at = t.Insert(0, img);
    ASSERT_NE(at, 0u);
    ASSERT_EQ(t.GetLongText(t.Read(0, at), 0, 0), "hello there");
    const uint32_t body = at + 28 + 4 * 2; // header, two slots
    const uint32_t zone = t->Description().Record(0).zones[0].nOffset;
    Patch(t, [&](std::vector<uint8_t>& f) {
        const uint32_t text = GetBE32(&f[body + zone]);
        ASSERT_EQ(GetBE16(&f[text + 4]), 13u);
        PutBE16(&f[text + 4], 6); // the block holds 6 bytes of the 13 its prefix says
    });
    const GXCore::FAILINFO f = ReadAt(t, 0, at);
    EXPECT_EQ(f.GetErreur(), -2017);
    EXPECT_NE(Text(f).find("long text prefix"), std::string::npos) << Text(f);
}

// A description the engine never writes is refused at open, with the base named.
TEST(LocalDamage, DamagedDescriptionIsRefusedAtOpen)
{
    CBASE b(SET_60000, "damage_desc");
    const std::string path = b.Path();
    const uint32_t aux = b->Description().GetAuxFieldDescAdr();
    const uint32_t auxFiles = b->Description().GetAuxFileDescAdr();
    b.Close();
    std::vector<uint8_t> f = ReadAll(path);
    // File 0 gets one free field of type 23.
    PutBE16(&f[auxFiles + 2], 1);
    PutBE16(&f[aux + 0], 4);
    PutBE16(&f[aux + 2], 23);
    PutBE16(&f[aux + 4], 1);
    WriteAll(path, f);
    CNOTIF notif;
    CVXLOCAL base(0, &notif);
    base.Init(GetModuleHandleA(nullptr), SET_60000);
    EXPECT_EQ(OpenBase(base, path), -2017);
    // The store's report names the base and the description.
    VodexCore::CDESCRIPTION desc;
    VodexCore::VodexFile::CLOCALSTORE store(desc);
    const GXCore::FAILINFO fail = Failure([&] { store.Open(path.c_str()); });
    EXPECT_EQ(fail.GetErreur(), -2017);
    EXPECT_NE(Text(fail).find(path + ": free-field description 0 of file 0: type 23"), std::string::npos)
        << Text(fail);
    EXPECT_FALSE(store.IsOpen());
}

// A header whose free-field maximum disagrees with the free-field sections
// it lies before is refused at open, naming the base and the maximum: with
// 0 the free fields of the records would vanish, above the sections their
// descriptions would be read and written over the link table.
TEST(LocalDamage, FreeFieldMaximumThatDisagreesIsRefusedAtOpen)
{
    CBASE b(SET_60000, "damage_auxmax");
    VodexCore::tagDEFAUXFIELD field = {};
    field.nLen = 11;
    field.nType = 8;
    field.nRank = 1;
    std::strncpy(field.szName, "Couleur", sizeof field.szName - 1);
    ASSERT_EQ(Code([&] { b->SetAuxStruct(0, 1, &field); }), 0);
    std::vector<uint8_t> img = b.Image(0);
    b.PutText(img, 0, 0, "REF1");
    const uint32_t rec = b.Insert(0, img);
    const uint8_t area[11] = {5, 'R', 'O', 'U', 'G', 'E'};
    ASSERT_EQ(Code([&] { b->SetAuxData(0, rec, area, 0); }), 0);
    const uint16_t max = uint16_t(b->Description().GetMaxAuxField());
    ASSERT_GT(max, 1);
    const std::string path = b.Path();
    b.Close();
    const std::vector<uint8_t> good = ReadAll(path);
    for (const uint16_t wrong : {uint16_t(0), uint16_t(max - 1), uint16_t(max + 1)}) {
        SCOPED_TRACE(wrong);
        std::vector<uint8_t> f = good;
        PutBE16(&f[HDR_AUXMAX], wrong);
        WriteAll(path, f);
        CNOTIF notif;
        CVXLOCAL base(0, &notif);
        base.Init(GetModuleHandleA(nullptr), SET_60000);
        EXPECT_EQ(OpenBase(base, path), -2017);
        if (base.IsOpen()) base.Ferme();
        VodexCore::CDESCRIPTION desc;
        VodexCore::VodexFile::CLOCALSTORE store(desc);
        const GXCore::FAILINFO fail = Failure([&] { store.Open(path.c_str()); });
        EXPECT_EQ(fail.GetErreur(), -2017);
        EXPECT_NE(Text(fail).find(path + ": header: free-field maximum " + std::to_string(wrong)),
                  std::string::npos)
            << Text(fail);
    }
    // Put back, the base reads its free fields as written.
    WriteAll(path, good);
    b.Open();
    uint8_t back[11] = {};
    short r = -1;
    ASSERT_EQ(Code([&] { r = b->GetAuxData(0, rec, back); }), 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(std::memcmp(back, area, sizeof area), 0);
}

namespace {

// Set 3170: four indexes on one file (a counter, a unique text, a text, a
// descending date) and a long text stored apart.
enum : short { SET_MODEL = 3170 };
enum : short { MX_NO = 0, MX_REF = 1, MX_CAT = 2, MX_DATE = 3 };

std::string Ref(int i)
{
    char s[8];
    snprintf(s, sizeof s, "R%04d", i);
    return s;
}

std::vector<uint8_t> ModelImage(CBASE& b, const std::string& ref, int i)
{
    std::vector<uint8_t> img = b.Image(0);
    b.PutText(img, MX_REF, 0, ref);
    b.PutText(img, MX_CAT, 0, "C" + std::to_string(i % 5));
    VodexCore::StoreBE16(&img[b.Part(MX_DATE, 0).nOffset], uint16_t(0x7000 + i % 50));
    b.PutLongText(img, 0, 0, "texte de " + ref);
    return img;
}

// The record block at adr and the long text block it names, as the file holds them.
std::vector<uint8_t> Blocks(const std::vector<uint8_t>& f, uint32_t adr, uint32_t textAt)
{
    std::vector<uint8_t> out(f.begin() + adr, f.begin() + adr + GetBE16(&f[adr]) + BLOCK_OVERHEAD);
    const uint32_t text = GetBE32(&f[adr + textAt]);
    if (text) out.insert(out.end(), f.begin() + text, f.begin() + text + GetBE16(&f[text]) + BLOCK_OVERHEAD);
    return out;
}

} // namespace

// Damage of an index never spreads through writes. An entry that names a
// long text instead of its record, or a branch page that says it is a
// leaf: the first read or write that meets it reports the index's damage
// code, and from then on every insert, rewrite and delete of the file is
// refused with that code until the base is reopened; the records, all
// sound, stay exactly as they were.
TEST(LocalDamage, WritesNeverSpreadTheDamageOfAnIndex)
{
    const int N = 700;
    CBASE healthy(SET_MODEL, "damage_spread", 2000000);
    std::vector<uint32_t> adr;
    for (int i = 0; i < N; ++i) {
        std::vector<uint8_t> img = ModelImage(healthy, Ref(i), i);
        adr.push_back(healthy.Insert(0, img));
        ASSERT_NE(adr.back(), 0u);
    }
    // The target: a record whose entry is not the first of its leaf, under a
    // branch that is not the root; another record's long text.
    const int target = 353, other = 100;
    std::vector<uint8_t> key = healthy.Image(0);
    healthy.PutText(key, MX_REF, 0, Ref(target));
    tagTMARQUEUR m{};
    int32_t fi = 0;
    ASSERT_EQ(healthy->ReadSearch(MX_REF, 17, key.data(), &m, &fi), 0);
    const uint32_t leaf = m.nPos & ~(PAGE - 1), off = m.nPos & (PAGE - 1);
    ASSERT_GT(off, 0u);
    // Where a record block keeps its long text's address: after its header
    // and four slots, at the zone's offset.
    const uint32_t textAt = REC_HEADER_MAX + 4 * 4 + healthy->Description().Record(0).zones[0].nOffset;
    healthy.Close();

    struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } const attacks[] = {
        {"an entry names a long text",
         [&](std::vector<uint8_t>& f) {
             const size_t e = PageAt(f, leaf) + PageHeaderLen(f[PageAt(f, leaf) + PG_FLAGS]) + off;
             ASSERT_EQ(GetBE32(&f[e]), adr[target]);
             const uint32_t text = GetBE32(&f[adr[other] + textAt]);
             ASSERT_EQ(f[text + BLK_KIND], KIND_LONGTEXT);
             PutBE32(&f[e], text);
         }},
        {"a branch says it is a leaf",
         [&](std::vector<uint8_t>& f) {
             const uint32_t branch = GetBE32(&f[PageAt(f, leaf) + PG_PARENT]);
             ASSERT_NE(GetBE32(&f[PageAt(f, branch) + PG_PARENT]), 0u) << "a branch below the root";
             ASSERT_EQ(f[PageAt(f, branch) + PG_KIND], PGKIND_BRANCH);
             f[PageAt(f, branch) + PG_KIND] = PGKIND_LEAF;
         }},
    };
    const short damaged = short(-2102 - MX_REF);
    int n = 0;
    for (const auto& a : attacks) {
        for (const bool readFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << a.what << (readFirst ? ", read first" : ", written first"));
            CBASE b(SET_MODEL, healthy.Path(), "damage_spread_" + std::to_string(n++));
            std::vector<uint8_t> before;
            Patch(b, [&](std::vector<uint8_t>& f) {
                a.damage(f);
                before = f;
            });
            if (readFirst) {
                std::vector<uint8_t> img = key;
                const GXCore::FAILINFO read =
                    Failure([&] { b->ReadSearch(MX_REF, 12, img.data(), &m, &fi); });
                EXPECT_EQ(read.GetErreur(), damaged) << Text(read);
                EXPECT_NE(Text(read).find("index 1, page "), std::string::npos) << Text(read);
            }
            // Inserts beside the target and elsewhere, rewrites of keys,
            // of the long text only, deletes: each record reached through
            // the counter, which is sound.
            int writes = 0;
            auto insert = [&](const std::string& ref) {
                std::vector<uint8_t> img = ModelImage(b, ref, 7);
                short code = 0;
                b.Insert(0, img, &code);
                EXPECT_EQ(code, damaged) << "insert " << ref;
                ++writes;
            };
            auto reach = [&](int i, std::vector<uint8_t>& img, tagTMARQUEUR& at) {
                img = b.Image(0);
                b.PutLong(img, MX_NO, 0, uint32_t(i + 1));
                ASSERT_EQ(b->ReadSearch(MX_NO, 17, img.data(), &at, &fi), 0) << i;
            };
            auto rewrite = [&](int i, const std::function<void(std::vector<uint8_t>&)>& change) {
                std::vector<uint8_t> img;
                tagTMARQUEUR at{};
                reach(i, img, at);
                change(img);
                EXPECT_EQ(Code([&] { b->UpdateRecord(0, img.data(), &at, 0); }), damaged) << "rewrite " << i;
                ++writes;
            };
            auto remove = [&](int i) {
                std::vector<uint8_t> img;
                tagTMARQUEUR at{};
                reach(i, img, at);
                EXPECT_EQ(Code([&] { b->DeleteRecord(0, &at, 0); }), damaged) << "delete " << i;
                ++writes;
            };
            insert(Ref(target - 1) + "z");
            insert(Ref(target) + "a");
            insert("A0000");
            insert("Z9999");
            for (int i : {target - 1, target + 1, 5, N - 2})
                rewrite(i, [&](std::vector<uint8_t>& img) { b.PutText(img, MX_REF, 0, Ref(i) + "x"); });
            for (int i : {target, 42})
                rewrite(i, [&](std::vector<uint8_t>& img) { b.PutText(img, MX_CAT, 0, "Autre"); });
            for (int i : {target + 2, 600})
                rewrite(i, [&](std::vector<uint8_t>& img) { b.PutLongText(img, 0, 0, "nouveau texte"); });
            for (int i : {target, target + 3, other, 0, 300, N - 1}) remove(i);
            EXPECT_EQ(writes, 18);

            b.Close();
            const std::vector<uint8_t> after = ReadAll(b.Path());
            for (int i = 0; i < N; ++i)
                ASSERT_EQ(Blocks(after, adr[i], textAt), Blocks(before, adr[i], textAt)) << "record " << i;
            EXPECT_EQ(after, before);
            // Reopened, the sound index is written again.
            b.Open();
            std::vector<uint8_t> img;
            tagTMARQUEUR at{};
            reach(target + 4, img, at);
            b.PutText(img, MX_CAT, 0, "Rouvert");
            EXPECT_EQ(Code([&] { b->UpdateRecord(0, img.data(), &at, 0); }), 0);
        }
    }
}

namespace {

// A base of set 3170 with n records R0000, R0001 ... inserted in order
// (leaves of ten entries), their addresses in adr.
void FillModel(CBASE& b, int n, std::vector<uint32_t>& adr)
{
    for (int i = 0; i < n; ++i) {
        std::vector<uint8_t> img = ModelImage(b, Ref(i), i);
        adr.push_back(b.Insert(0, img));
        ASSERT_NE(adr.back(), 0u);
    }
}

// The leaf and offset of a record's entry in the reference index.
tagTMARQUEUR EntryOf(CBASE& b, int i)
{
    std::vector<uint8_t> key = b.Image(0);
    b.PutText(key, MX_REF, 0, Ref(i));
    tagTMARQUEUR m{};
    int32_t fi = 0;
    EXPECT_EQ(b->ReadSearch(MX_REF, 17, key.data(), &m, &fi), 0) << i;
    return m;
}

size_t EntryAt(const std::vector<uint8_t>& f, uint32_t pos)
{
    const uint32_t leaf = pos & ~(PAGE - 1);
    return PageAt(f, leaf) + PageHeaderLen(f[PageAt(f, leaf) + PG_FLAGS]) + (pos & (PAGE - 1));
}

} // namespace

// A split moves entries to a new leaf and rewrites their records' slots: an
// entry that names a long text is found before any slot is written, and the
// text stays as it was.
// A delete frees its record's long texts as its own read found them: a
// record naming a freed text, or another record's block as its text, is
// refused before anything is freed, and the base stays byte for byte as it
// was.
TEST(LocalDamage, DeleteNeverFreesWhatItsRecordWronglyNamesAsItsText)
{
    CBASE b(SET_MODEL, "damage_deltext", 2000000);
    std::vector<uint32_t> adr;
    for (int i = 0; i < 20; ++i) {
        std::vector<uint8_t> img = ModelImage(b, Ref(i), i);
        adr.push_back(b.Insert(0, img));
        ASSERT_NE(adr.back(), 0u);
    }
    const uint32_t textAt = REC_HEADER_MAX + 4 * 4 + b->Description().Record(0).zones[0].nOffset;
    // The first record by counter, positioned without being read.
    tagTMARQUEUR m{};
    int32_t fi = 0;
    ASSERT_EQ(b->ReadFirst(MX_NO, nullptr, &m, &fi), 0);
    const uint32_t target = m.nRec, other = adr[7];
    ASSERT_NE(target, other);
    b.Close();

    struct {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } const cases[] = {
        {"its text was freed",
         [&](std::vector<uint8_t>& f) {
             const uint32_t text = GetBE32(&f[target + textAt]);
             ASSERT_EQ(f[text + BLK_KIND], KIND_LONGTEXT);
             f[text + BLK_KIND] = KIND_FREE;
         }},
        {"its text is another record's block",
         [&](std::vector<uint8_t>& f) { PutBE32(&f[target + textAt], other); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CBASE t(SET_MODEL, b.Path(), "damage_deltext_case");
        Patch(t, c.damage);
        t.Close();
        const std::vector<uint8_t> before = ReadAll(t.Path());
        t.Open();
        ASSERT_EQ(t->ReadFirst(MX_NO, nullptr, &m, &fi), 0);
        ASSERT_EQ(m.nRec, target);
        EXPECT_NE(Code([&] { t->DeleteRecord(0, &m, 0); }), 0);
        EXPECT_EQ(t.GetLongText(t.Read(MX_NO, other), 0, 0), "texte de " + Ref(7));
        t.Close();
        EXPECT_TRUE(ReadAll(t.Path()) == before) << "the refused delete changed the base";
    }
}

TEST(LocalDamage, SplitNeverWritesThroughAnEntryThatNamesNoRecord)
{
    CBASE b(SET_MODEL, "damage_split", 1000000);
    std::vector<uint32_t> adr;
    FillModel(b, 200, adr);
    const int target = 158, other = 20; // the ninth entry of the leaf of R0150
    const tagTMARQUEUR m = EntryOf(b, target);
    ASSERT_EQ((m.nPos & (PAGE - 1)) / 24, 8u);
    const uint32_t textAt = REC_HEADER_MAX + 4 * 4 + b->Description().Record(0).zones[0].nOffset;
    std::vector<uint8_t> before;
    uint32_t text = 0;
    Patch(b, [&](std::vector<uint8_t>& f) {
        text = GetBE32(&f[adr[other] + textAt]);
        PutBE32(&f[EntryAt(f, m.nPos)], text);
        before = f;
    });
    // Ten keys after the leaf's first: the tenth splits the leaf, and the
    // damaged entry is among those that move.
    for (char c = 'a'; c <= 'j'; ++c) {
        std::vector<uint8_t> img = ModelImage(b, Ref(150) + c, 1);
        short code = 0;
        b.Insert(0, img, &code);
        EXPECT_EQ(code, c < 'j' ? 0 : -2102 - MX_REF) << c;
    }
    b.Close();
    const std::vector<uint8_t> after = ReadAll(b.Path());
    const size_t len = GetBE16(&before[text]) + BLOCK_OVERHEAD;
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + text, after.begin() + text + len),
              std::vector<uint8_t>(before.begin() + text, before.begin() + text + len));
    b.Open();
    EXPECT_EQ(b.GetLongText(b.Read(MX_NO, adr[other]), 0, 0), "texte de " + Ref(other));
    for (short i : {MX_NO, MX_CAT, MX_DATE}) EXPECT_EQ(b.Verify(i), 0) << i;
}

// A leaf whose entry beside an insertion was checked is not checked again
// beside the next ones: an entry damaged before the base opened, met that
// way, lets the insertions beside it write their own record and entry and
// nothing else, and the split that would rewrite the slot of its "record"
// is refused before writing, as in a leaf never written before.
TEST(LocalDamage, LeafCheckedOnceStillNeverSplitsThroughADamagedEntry)
{
    CBASE b(SET_MODEL, "damage_known", 1000000);
    std::vector<uint32_t> adr;
    FillModel(b, 200, adr);
    const int target = 158, other = 20; // the ninth entry of the leaf of R0150
    const tagTMARQUEUR m = EntryOf(b, target);
    const uint32_t textAt = REC_HEADER_MAX + 4 * 4 + b->Description().Record(0).zones[0].nOffset;
    std::vector<uint8_t> before;
    uint32_t text = 0;
    Patch(b, [&](std::vector<uint8_t>& f) {
        text = GetBE32(&f[adr[other] + textAt]);
        PutBE32(&f[EntryAt(f, m.nPos)], text);
        before = f;
    });
    auto insert = [&](const std::string& ref) {
        std::vector<uint8_t> img = ModelImage(b, ref, 1);
        short code = 0;
        b.Insert(0, img, &code);
        return code;
    };
    // The first insertion checks its neighbour, R0151, which is sound; the
    // second lands right before the damaged entry.
    EXPECT_EQ(insert(Ref(150) + "a"), 0);
    EXPECT_EQ(insert(Ref(157) + "z"), 0);
    // Up to 20 entries the leaf splits, moving its last ten, the damaged one among them.
    for (char c = 'b'; c <= 'i'; ++c) EXPECT_EQ(insert(Ref(150) + c), c < 'i' ? 0 : -2102 - MX_REF) << c;
    EXPECT_EQ(insert(Ref(300)), -2102 - MX_REF) << "the file takes no change until reopened";
    b.Close();
    const std::vector<uint8_t> after = ReadAll(b.Path());
    const size_t len = GetBE16(&before[text]) + BLOCK_OVERHEAD;
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + text, after.begin() + text + len),
              std::vector<uint8_t>(before.begin() + text, before.begin() + text + len));
    b.Open();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(b.GetLongText(b.Read(MX_NO, adr[i]), 0, 0), "texte de " + Ref(i)) << i;
    EXPECT_EQ(b.Verify(MX_REF), -2017) << "the damaged entry is still there";
    for (short i : {MX_NO, MX_CAT, MX_DATE}) EXPECT_EQ(b.Verify(i), 0) << i;
}

// A read through an index learns the leaves whose entries it finds to be
// their records', and a leaf read whole needs no check when it splits. An
// entry whose record's slot names another leaf (read as the record all the
// same) leaves its leaf unlearnt: the split that would move it is refused.
TEST(LocalDamage, LeafReadWholeWithAnEntryOfAnotherLeafStillChecksItsSplit)
{
    CBASE b(SET_MODEL, "damage_read", 1000000);
    std::vector<uint32_t> adr;
    FillModel(b, 200, adr);
    const int target = 158; // the ninth entry of the leaf of R0150
    const uint32_t leaf = EntryOf(b, target).nPos & ~(PAGE - 1),
                   elsewhere = EntryOf(b, 100).nPos & ~(PAGE - 1);
    ASSERT_NE(leaf, elsewhere);
    const uint32_t slotAt = adr[target] + REC_HEADER_MAX + 4 * MX_REF;
    Patch(b, [&](std::vector<uint8_t>& f) {
        ASSERT_EQ(GetBE32(&f[slotAt]), leaf);
        PutBE32(&f[slotAt], elsewhere);
    });
    ASSERT_EQ(b.Walk(MX_REF).size(), 200u) << "the reads do not look at the slots";
    for (char c = 'a'; c <= 'j'; ++c) {
        std::vector<uint8_t> img = ModelImage(b, Ref(150) + c, 1);
        short code = 0;
        b.Insert(0, img, &code);
        EXPECT_EQ(code, c < 'j' ? 0 : -2102 - MX_REF) << c;
    }
    b.Close();
    EXPECT_EQ(GetBE32(&ReadAll(b.Path())[slotAt]), elsewhere) << "the slot was not written through";
}

// A change that fails forgets what the trees knew of every leaf: its undo
// may leave pages and slots otherwise than they were learnt. The next
// insertion beside an entry checks it again.
TEST(LocalDamage, AFailedChangeForgetsWhatTheLeavesTaught)
{
    CBASE b(SET_MODEL, "damage_forget", 1000000);
    std::vector<uint32_t> adr;
    FillModel(b, 200, adr);
    const uint32_t leaf = EntryOf(b, 150).nPos & ~(PAGE - 1), other = EntryOf(b, 10).nPos & ~(PAGE - 1);
    CLOCALINDEXPAGES& pages = b->IndexPages();
    EXPECT_EQ(pages.Known(leaf), LEAFKNOWN::ENTRIES) << "built by this session's inserts";
    std::vector<uint8_t> img = ModelImage(b, Ref(150) + "a", 1);
    short code = 0;
    FileIoReset();
    FileIoFailAt(VXFILEIO_WRITE, 1, -3112); // the commit's log record
    b.Insert(0, img, &code);
    FileIoReset();
    EXPECT_EQ(code, -3112);
    EXPECT_EQ(pages.Known(leaf), LEAFKNOWN::NOTHING);
    EXPECT_EQ(pages.Known(other), LEAFKNOWN::NOTHING) << "nor any other";
    img = ModelImage(b, Ref(150) + "a", 1);
    EXPECT_NE(b.Insert(0, img), 0u);
    EXPECT_EQ(pages.Known(leaf), LEAFKNOWN::PAGE) << "its neighbour checked again";
    EXPECT_EQ(b.Verify(MX_REF), 0);
}

// Positioned on an entry that names a record of another key (in another
// leaf) without reading it, a rewrite meant for the entry's record is
// refused: the record it names keeps its content.
TEST(LocalDamage, RewriteThroughAnEntryOfAnotherRecordIsRefused)
{
    CBASE b(SET_30002, "damage_rewrite");
    std::map<uint32_t, uint32_t> adr = Fill(b, 120);
    // Number 30's entry in index 0 now names number 300, three leaves on.
    tagTMARQUEUR m{};
    int32_t fi = 0;
    std::vector<uint8_t> img = b.Image(0);
    b.PutLong(img, 0, 0, 30);
    ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
    const uint32_t pos = m.nPos;
    b.PutLong(img, 0, 0, 300);
    ASSERT_EQ(b->ReadSearch(0, 17, img.data(), &m, &fi), 0);
    ASSERT_NE(m.nPos & ~(PAGE - 1), pos & ~(PAGE - 1));
    Patch(b, [&](std::vector<uint8_t>& f) {
        const uint32_t leaf = pos & ~(PAGE - 1);
        PutBE32(&f[PageAt(f, leaf) + PageHeaderLen(f[PageAt(f, leaf) + PG_FLAGS]) + (pos & (PAGE - 1))],
                adr[300]);
    });
    // The caller reads number 30 through the sound index, then moves to its
    // entry in index 0 without reading, and rewrites what it holds.
    img = b.Read(1, adr[30]);
    b.PutText(img, 1, 0, "T10x");
    for (short r = b->ReadFirst(0, nullptr, &m, &fi); m.nPos != pos; r = b->ReadNext(0, nullptr, &m, &fi))
        ASSERT_EQ(r, 0);
    ASSERT_EQ(m.nRec, adr[300]);
    EXPECT_EQ(Code([&] { b->UpdateRecord(0, img.data(), &m, 0); }), -2102);
    const std::vector<uint8_t> kept = b.Read(1, adr[300]);
    EXPECT_EQ(b.GetLong(kept, 0, 0), 300u);
    EXPECT_EQ(b.GetText(kept, 1, 0), "T100");
    EXPECT_EQ(b.Verify(1), 0);
}
