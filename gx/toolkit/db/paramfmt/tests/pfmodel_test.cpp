// Parameterised formats: the catalogue, positions and format files.
#include "gxcore/errcodes.h"
#include "pf_fixture.h"
#include "vodex/files/vxfileio.h"

using namespace pftest;
using namespace GXCore::ErrCodes;

namespace {

class PfModelTest : public ParamFmtTest {};

PARAMFORMAT ReadBack(const std::string& path, short* rc)
{
    HANDLE file = nullptr;
    PARAMFORMAT f{};
    *rc = FileOpen(path.c_str(), &file, FILEOPEN_READONLY);
    if (*rc == 0) {
        *rc = FmtFileRead(file, &f);
        FileClose(file);
    }
    return f;
}

short Save(const std::string& path, PARAMFORMAT* f)
{
    HANDLE file = nullptr;
    short rc = FileOpen(path.c_str(), &file, FILEOPEN_EXCLUSIVE);
    if (rc) return rc;
    rc = FmtFileWrite(kPfic, file, f);
    FileClose(file);
    return rc;
}

TEST_F(PfModelTest, NewFormatFileHoldsTheDefaultsIn338Bytes)
{
    std::string path = Path("Tarifs des articles en magasin.fpm");
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    EXPECT_EQ(338u, Bytes(path).size());
    short rc = 0;
    PARAMFORMAT f = ReadBack(path, &rc);
    ASSERT_EQ(0, rc);
    EXPECT_EQ(kCreator, f.creator);
    EXPECT_EQ(kVersion, f.hostVersion);
    EXPECT_EQ(PARAMFMT_FILEVERSION, f.fileVersion);
    EXPECT_STREQ("Tarifs des articles en magasin", f.title);
    EXPECT_EQ(kArticles, f.dataType);
    EXPECT_EQ(PFTYPE_FIXEDWIDTH, f.fileType);
    EXPECT_EQ(0, f.recordLength);
    EXPECT_STREQ("\t", f.fieldDelimiter);
    EXPECT_STREQ("\n", f.recordDelimiter);
    EXPECT_EQ(PFORIGIN_WINDOWS, f.origin);
    EXPECT_EQ(2, f.decimals);
    EXPECT_STREQ(",", f.decimalSep);
    EXPECT_STREQ("", f.thousandsSep);
    EXPECT_EQ(PFJUSTIFY_RIGHT, f.justification);
    EXPECT_STREQ(" ", f.fillChar);
    EXPECT_EQ(1, f.recordStart);
    EXPECT_EQ(PFHEADER_NONE, f.headerKind);
    EXPECT_EQ(0, HdlArrayCount(f.fields));
    FmtFreeFields(&f);
}

TEST_F(PfModelTest, TitleIsCutTo35Characters)
{
    std::string path = Path("Un titre de format bien trop long pour le champ.fpm");
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    short rc = 0;
    PARAMFORMAT f = ReadBack(path, &rc);
    EXPECT_STREQ("Un titre de format bien trop long p", f.title);
    FmtFreeFields(&f);
}

TEST_F(PfModelTest, FieldsWithTheirTablesAreStoredAfterTheDescription)
{
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kCategory, 0, {}}, {kQuantity, 0, {}}});
    PARAMFIELD first{};
    HdlArrayGet(f.fields, 0, &first);
    first.table = FmtNewCorrespondence(kCategoryEnum, kCategoryList);
    ASSERT_TRUE(first.table);
    HdlArraySet(f.fields, 0, &first);
    std::string path = Path("Categories.fpm");
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    ASSERT_EQ(0, Save(path, &f));

    std::string b = Bytes(path);
    ASSERT_EQ(334u + 4 + 10 + 4 + 3 * 36 + 10, b.size());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        memcpy(&v, b.data() + at, 4);
        return v;
    };
    EXPECT_EQ(2u, u32(334));
    PARAMFIELDFILE stored{};
    memcpy(&stored, b.data() + 338, sizeof stored);
    EXPECT_EQ(kCategory, stored.fieldId);
    EXPECT_NE(0u, stored.hasTable);
    EXPECT_EQ(3u, u32(348));
    EXPECT_STREQ("C", b.data() + 352);
    EXPECT_STREQ("F", b.data() + 352 + 36);
    EXPECT_STREQ("P", b.data() + 352 + 72);
    memcpy(&stored, b.data() + 460, sizeof stored);
    EXPECT_EQ(kQuantity, stored.fieldId);
    EXPECT_EQ(0u, stored.hasTable);

    short rc = 0;
    PARAMFORMAT back = ReadBack(path, &rc);
    ASSERT_EQ(0, rc);
    std::vector<PARAMFIELD> fields = FieldsOf(back);
    ASSERT_EQ(2u, fields.size());
    ASSERT_TRUE(fields[0].table);
    EXPECT_EQ(3, HdlArrayCount(fields[0].table));
    char text[kParamTextSize] = {};
    HdlArrayGet(fields[0].table, 1, text);
    EXPECT_STREQ("F", text);
    EXPECT_FALSE(fields[1].table);
    FmtFreeFields(&back);
    FmtFreeFields(&f);
}

TEST_F(PfModelTest, OffsetsFollowTheImageSizesOfTheCatalogue)
{
    EXPECT_EQ(0, FmtFieldOffset(kPfic, kArticles, kCode));
    EXPECT_EQ(kAtLabel, FmtFieldOffset(kPfic, kArticles, kLabel));
    EXPECT_EQ(kAtDigits, FmtFieldOffset(kPfic, kArticles, kDigits));
    EXPECT_EQ(kImageSize, FmtRecordSize(kPfic, kArticles));
    EXPECT_EQ(FmtRecordSize(kPfic, kArticles), FmtFieldOffset(kPfic, kArticles, 99));

    PCHPENTRY e{};
    FmtFindFieldDesc(kPfic, kArticles, kCategory, &e);
    EXPECT_EQ(4, e.kind);
    EXPECT_EQ(kCategoryEnum, e.enumNumber);
    // A data type the PFIC does not list finds nothing.
    PCHPENTRY none{};
    FmtFindFieldDesc(kPfic, 9802, kCategory, &none);
    EXPECT_EQ(0, none.fieldId);
    ENUMENTRY third{};
    EnumGetEntry(kCategoryEnum, 2, &third);
    EXPECT_EQ(0, third.nameIndex);
    EXPECT_EQ(6, third.textIndex);
}

TEST_F(PfModelTest, FixedFormatsLayFieldsOutFromColumnOne)
{
    PARAMFORMAT fixed = Format(PFTYPE_FIXEDWIDTH, {{kCode, 5, {}}, {kQuantity, 0, {}}, {kLabel, 3, {}}});
    std::vector<PARAMFIELD> f = FieldsOf(fixed);
    ASSERT_EQ(3u, f.size());
    EXPECT_EQ(1, f[0].position);
    EXPECT_EQ(6, f[1].position);
    EXPECT_EQ(8, f[1].length);
    EXPECT_EQ(14, f[2].position);
    EXPECT_EQ(16, FmtFieldsTotalLength(kPfic, &fixed));

    fixed.fileType = PFTYPE_DELIMITED;
    FmtComputePositions(kPfic, &fixed);
    for (const PARAMFIELD& d : FieldsOf(fixed)) {
        EXPECT_EQ(0, d.length);
        EXPECT_EQ(0, d.position);
    }
    FmtFreeFields(&fixed);
}

TEST_F(PfModelTest, AFileOfAnotherHostOrVersionIsRefused)
{
    std::string path = Path("Autre.fpm");
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    struct Case {
        uint32_t creator, version;
        short code;
    } cases[] = {{kCreator + 1, kVersion, GXERR_BADFORMAT}, {kCreator, kVersion + 1, PFMSG_VERSION}};
    for (const Case& c : cases) {
        creator = c.creator;
        version = c.version;
        short rc = 0;
        PARAMFORMAT f = ReadBack(path, &rc);
        EXPECT_EQ(c.code, rc);
        EXPECT_FALSE(f.fields);
    }
}

TEST_F(PfModelTest, ATruncatedFormatFileEndsWithEndOfFile)
{
    std::string path = Path("Court.fpm");
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}, {kLabel, 0, {}}});
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    ASSERT_EQ(0, Save(path, &f));
    FmtFreeFields(&f);
    std::string b = Bytes(path);
    Write(path, b.substr(0, b.size() - 4));
    short rc = 0;
    PARAMFORMAT back = ReadBack(path, &rc);
    EXPECT_EQ(GXERR_EOF, rc);
    EXPECT_FALSE(back.fields);
}

// A save that cannot be written whole leaves the last saved format.
TEST_F(PfModelTest, AFailedSaveLeavesThePreviousFileWhole)
{
    std::string path = Path("Garde.fpm");
    PARAMFORMAT saved = Format(PFTYPE_FIXEDWIDTH, {{kCode, 5, {}}, {kQuantity, 0, {}}});
    ASSERT_EQ(0, FmtFileCreate(kPfic, path.c_str()));
    ASSERT_EQ(0, Save(path, &saved));
    const std::string before = Bytes(path);

    PARAMFORMAT bigger = Format(PFTYPE_DELIMITED, {{kCategory, 0, {"C", "F", "P"}}, {kLabel, 0, {}}});
    lstrcpynA(bigger.title, "Modifie", sizeof bigger.title);
    // The disk fills after 100 bytes of the new format.
    static int writes;
    writes = 0;
    FileIoSetHook(
        [](int kind, HANDLE, DWORD* count, void* user) -> short {
            auto* writes = static_cast<int*>(user);
            if (kind == VXFILEIO_WRITE && (*writes)++ == 0 && *count > 100) *count = 100;
            return 0;
        },
        &writes);
    boxes.Expect("", IDOK);
    short rc = Save(path, &bigger);
    FileIoSetHook(nullptr, nullptr);
    EXPECT_NE(0, rc);
    EXPECT_EQ(before, Bytes(path));

    // A table that cannot be read fails before the file is touched.
    PARAMFIELD broken{};
    HdlArrayGet(bigger.fields, 0, &broken);
    HdlArrayFree(broken.table);
    broken.table = reinterpret_cast<HDLARRAY>(0x10);
    HdlArraySet(bigger.fields, 0, &broken);
    boxes.Expect("", IDOK);
    EXPECT_NE(0, Save(path, &bigger));
    EXPECT_EQ(before, Bytes(path));
    broken.table = nullptr;
    HdlArraySet(bigger.fields, 0, &broken);
    FmtFreeFields(&bigger);
    FmtFreeFields(&saved);
}

TEST_F(PfModelTest, CorrespondenceTablesTakeTheDefaultTexts)
{
    EXPECT_FALSE(FmtNewCorrespondence(0, kCategoryList));
    HDLARRAY t = FmtNewCorrespondence(kCategoryEnum, kCategoryList);
    ASSERT_TRUE(t);
    ASSERT_EQ(3, HdlArrayCount(t));
    const char* expected[] = {"C", "F", "P"};
    for (long i = 0; i < 3; ++i) {
        char text[kParamTextSize] = {};
        HdlArrayGet(t, i, text);
        EXPECT_STREQ(expected[i], text);
    }
    HdlArrayFree(t);
    // A missing ENUM is shown and gives no table.
    boxes.Expect("Espace m\xE9moire insuffisant", IDOK);
    EXPECT_FALSE(FmtNewCorrespondence(9899, kCategoryList));
}

} // namespace
