// Format files over the criteria tests' dictionary: the bytes written and
// read back, the files refused (with the message shown and no array), a
// failing write that leaves no file, and the read that neither writes nor
// shares.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "db/criteria/tests/crit_fixture.h"
#include "gxcore/errcodes.h"
#include "gxtest/reporthost.h"
#include "gxtest/toolkit_fixture.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/window/busy.h"
#include "vodex/files/vxfileio.h"

using namespace crittest;
using namespace GXCore::ErrCodes;

namespace {

using Bytes = std::vector<unsigned char>;

class FormatFiles : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        host.Install(frame);
        char tmp[MAX_PATH];
        GetTempPathA(sizeof tmp, tmp);
        path = std::string(tmp) + "essai-format.fmt";
        Clean();
    }
    void TearDown() override
    {
        FileIoSetHook(nullptr, nullptr);
        FileIoReset();
        Clean();
        for (HDLARRAY h : owned) HdlArrayFree(h);
        host.Remove();
        ToolkitTest::TearDown();
    }
    void Clean()
    {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    }
    HDLARRAY Own(HDLARRAY h)
    {
        owned.push_back(h);
        return h;
    }
    // Criterion, separator, criterion: a code of the clients, then the due
    // date of the invoices in group G2. The separator carries what the
    // criterion line held when it was edited.
    HDLARRAY Three()
    {
        CRITERION edited = Sep(CRIT_XOR);
        edited.fieldList = 1;
        edited.field = 2;
        crit::CopyText(edited.group, "X", sizeof edited.group);
        crit::CopyText(edited.from, "reste", sizeof edited.from);
        return Own(Array({Crit(0, 0, "", "A", "M", CRIT_OR), edited, Crit(1, 1, "G2", "0101aaaa", "")}));
    }
    short Write(HDLARRAY rows)
    {
        return FormatWriteFile(nullptr, kDict, kFileClients, rows, path.c_str(), host.creator,
                               host.appVersion);
    }
    Bytes Read() const
    {
        Bytes b;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            for (int c; (c = fgetc(f)) != EOF;) b.push_back(static_cast<unsigned char>(c));
            fclose(f);
        }
        return b;
    }
    void Put(const Bytes& b) const
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
    static void PutLong(Bytes& b, size_t at, uint32_t v)
    {
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    bool Exists() const { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

    gxtest::ReportHost host;
    std::string path;
    std::vector<HDLARRAY> owned;
};

} // namespace

TEST_F(FormatFiles, RowsFollowTheHeaderAndReadBack)
{
    struct Case {
        const char* name;
        std::function<HDLARRAY()> rows;
        size_t size;
    };
    const Case cases[] = {
        {"no row", [&] { return Own(Array({})); }, 24},
        {"three rows", [&] { return Three(); }, 24 + 3 * 89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDLARRAY rows = c.rows();
        ASSERT_EQ(0, Write(rows));
        Bytes b = Read();
        ASSERT_EQ(c.size, b.size());
        const unsigned char head[] = {'O', 'K', 'A', 'V', 'I', 'T', 'M', 'F', 0, 0, 2, 0, 0, 0, 6, 0};
        EXPECT_EQ(Bytes(head, head + sizeof head), Bytes(b.begin(), b.begin() + 16));
        const auto& h = *reinterpret_cast<const FMTHEADER*>(b.data());
        EXPECT_EQ(HdlArrayCount(rows), h.rowCount);
        EXPECT_EQ(kDict, h.dict);
        EXPECT_EQ(kFileClients, h.fileNumber);

        int16_t dict = 0, file = 0;
        HDLARRAY back = nullptr;
        ASSERT_EQ(1, FormatReadFile(nullptr, path.c_str(), &dict, &file, &back));
        Own(back);
        EXPECT_EQ(kDict, dict);
        EXPECT_EQ(kFileClients, file);
        ASSERT_EQ(HdlArrayCount(rows), HdlArrayCount(back));
        std::vector<CRITERION> was = crittest::Rows(rows), now = crittest::Rows(back);
        for (size_t i = 0; i < now.size(); ++i) {
            CRITERION want = was[i];
            if (want.kind != CRIT_ROW_CRITERION) want = Sep(want.connector);
            EXPECT_EQ(0, memcmp(&want, &now[i], sizeof want)) << "row " << i;
        }
    }
    // The separator is stored as its kind and connector alone; the
    // criteria name their fields by identifiers.
    Bytes b = Read();
    const auto* stored = reinterpret_cast<const FETENTRY*>(b.data() + 24);
    FETENTRY separator{};
    separator.kind = CRIT_ROW_SEPARATOR;
    separator.connector = CRIT_XOR;
    EXPECT_EQ(0, memcmp(&separator, &stored[1], sizeof separator));
    EXPECT_EQ(kSet, stored[2].descSet);
    EXPECT_EQ(kInvoices, stored[2].fileId);
    EXPECT_EQ(kDue, stored[2].fieldId);
    EXPECT_STREQ("0101aaaa", stored[2].from);
    EXPECT_EQ(host.Of(RREQ_CREATOR).size(), host.Of(RREQ_APPVERSION).size());
}

TEST_F(FormatFiles, RefusedFilesShowWhyAndGiveNoArray)
{
    // Offsets: creator 0, type 4, format version 8, application version 12,
    // row count 16, rows from 24 (the field identifier at 6 in a row).
    struct Case {
        const char* name;
        std::function<void(Bytes&, gxtest::ReportHost&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"another creator", [](Bytes&, gxtest::ReportHost& h) { h.creator = 0x47455343; },
         "ateur du fichier est incorrect"},
        {"another type", [](Bytes& b, gxtest::ReportHost&) { b[4] = 'X'; }, "type de fichier est incorrect"},
        {"another format version", [](Bytes& b, gxtest::ReportHost&) { PutLong(b, 8, 0x10000); },
         "version d'application ne peut pas ouvrir"},
        {"another application version", [](Bytes&, gxtest::ReportHost& h) { h.appVersion = 0x50000; },
         "version d'application ne peut pas ouvrir"},
        {"a field not in the dictionary", [](Bytes& b, gxtest::ReportHost&) { b[24 + 6] = 0x99; },
         "format de fichier est incorrect"},
        {"the last row cut short", [](Bytes& b, gxtest::ReportHost&) { b.resize(b.size() - 10); },
         "Fin de fichier atteinte"},
        {"shorter than its header", [](Bytes& b, gxtest::ReportHost&) { b.resize(20); },
         "Fin de fichier atteinte"},
        // Far more rows than memory could take: refused as the end of the
        // file, before any allocation.
        {"a count beyond the file", [](Bytes& b, gxtest::ReportHost&) { PutLong(b, 16, 0x7FFFFFFF); },
         "Fin de fichier atteinte"},
        {"a negative count", [](Bytes& b, gxtest::ReportHost&) { PutLong(b, 16, 0xFFFFFFFF); },
         "Fin de fichier atteinte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.creator = 0x56414B4F;
        host.appVersion = 0x60000;
        ASSERT_EQ(0, Write(Three()));
        Bytes b = Read();
        c.change(b, host);
        Put(b);
        boxes.Expect(c.message, IDOK);
        int16_t dict = -5, file = -5;
        HDLARRAY untouched = reinterpret_cast<HDLARRAY>(0x1234);
        HDLARRAY back = untouched;
        EXPECT_EQ(0, FormatReadFile(nullptr, path.c_str(), &dict, &file, &back));
        EXPECT_EQ(untouched, back);
        EXPECT_EQ(-5, dict);
    }
}

TEST_F(FormatFiles, AFailingWriteLeavesNoFileTheOldOneIncluded)
{
    struct Case {
        const char* name;
        std::function<HDLARRAY()> rows;
        std::function<void()> plan;
        short code;
    };
    const Case cases[] = {
        // Writes: the header, then one per row.
        {"the disk full at the second row", [&] { return Three(); },
         [] { FileIoFailAt(VXFILEIO_WRITE, 3, GXERR_DISKFULL); }, GXERR_DISKFULL},
        {"a field outside the dictionary",
         [&] {
             return Own(Array({Crit(0, 0, ""), Crit(0, 7, "")}));
         },
         [] {}, GXERR_SUBSCRIPT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(0, Write(Three()));
        ASSERT_TRUE(Exists());
        c.plan();
        EXPECT_EQ(c.code, Write(c.rows()));
        EXPECT_FALSE(Exists());
        EXPECT_EQ(0, BusyCursorCount()) << "the wait cursor is taken back";
        FileIoReset();
    }
}

TEST_F(FormatFiles, ReadingNeitherWritesNorShares)
{
    ASSERT_EQ(0, Write(Three()));
    // The handle each read goes through may not write, not even nothing.
    struct Probe {
        int reads = 0, writable = 0;
    } probe;
    FileIoSetHook(
        [](int kind, HANDLE file, DWORD*, void* user) -> short {
            auto* p = static_cast<Probe*>(user);
            if (kind != VXFILEIO_READ) return 0;
            ++p->reads;
            DWORD written = 0;
            if (WriteFile(file, "", 0, &written, nullptr)) ++p->writable;
            return 0;
        },
        &probe);
    HDLARRAY back = nullptr;
    EXPECT_EQ(1, FormatReadFile(nullptr, path.c_str(), nullptr, nullptr, &back));
    FileIoSetHook(nullptr, nullptr);
    Own(back);
    EXPECT_EQ(3, HdlArrayCount(back));
    EXPECT_EQ(4, probe.reads) << "the header and three rows";
    EXPECT_EQ(0, probe.writable);

    // A file another program holds open is refused with the system's text.
    HANDLE other = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, other);
    boxes.Expect("", IDOK);
    back = nullptr;
    EXPECT_EQ(0, FormatReadFile(nullptr, path.c_str(), nullptr, nullptr, &back));
    EXPECT_FALSE(back);
    CloseHandle(other);
}
