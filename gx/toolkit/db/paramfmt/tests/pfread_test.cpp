// Parameterised files read back into record images.
#include "gxcore/errcodes.h"
#include "gxtk/text/dates.h"
#include "pf_fixture.h"

using namespace pftest;
using namespace GXCore::ErrCodes;

namespace {

class PfReadTest : public ParamFmtTest {
protected:
    // Delimited by TAB, lines ended by CR LF.
    void Delimited(const std::vector<Field>& fields, const std::string& bytes)
    {
        Use(Format(PFTYPE_DELIMITED, fields));
        OpenData(bytes);
    }
    std::vector<uint8_t> image = Image();
};

TEST_F(PfReadTest, ADelimitedLineGivesOneRecord)
{
    Delimited({{kQuantity, 0, {}}, {kLabel, 0, {}}}, "12\tAB\r\n");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(12, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("AB", reinterpret_cast<const char*>(image.data() + kAtLabel));
    EXPECT_EQ(1, line);
    EXPECT_EQ(GXERR_EOF, FmtReadRecord(image.data(), &line));
}

TEST_F(PfReadTest, ColumnsBeyondOrShortOfTheFieldsAndALastLineWithoutEnd)
{
    Delimited({{kQuantity, 0, {}}, {kLabel, 0, {}}}, "1\tA\textra\tmore\r\n2\r\n3\tC");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(1, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("A", reinterpret_cast<const char*>(image.data() + kAtLabel));
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(2, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("A", reinterpret_cast<const char*>(image.data() + kAtLabel));
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(3, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("C", reinterpret_cast<const char*>(image.data() + kAtLabel));
    EXPECT_EQ(GXERR_EOF, FmtReadRecord(image.data(), &line));
}

TEST_F(PfReadTest, MacFilesEndTheirLinesWithCarriageReturns)
{
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}, {kLabel, 0, {}}});
    f.origin = PFORIGIN_MACOS;
    Use(f);
    OpenData("4\tX\r5\tY\r");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(4, Get<int32_t>(image, kAtQuantity));
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(5, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("Y", reinterpret_cast<const char*>(image.data() + kAtLabel));
}

TEST_F(PfReadTest, FixedWidthLinesEndAtTheirLineEnd)
{
    Use(Format(PFTYPE_FIXEDWIDTH, {{kQuantity, 4, {}}, {kLabel, 5, {}}}));
    OpenData("  12ABCDE\r\n7\r\n");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(12, Get<int32_t>(image, kAtQuantity));
    EXPECT_STREQ("ABCDE", reinterpret_cast<const char*>(image.data() + kAtLabel));
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(7, Get<int32_t>(image, kAtQuantity));
    EXPECT_EQ(GXERR_EOF, FmtReadRecord(image.data(), &line));
}

TEST_F(PfReadTest, AShortFixedLengthRecordIsRefusedWithItsLine)
{
    PARAMFORMAT f = Format(PFTYPE_FIXEDLENGTH, {{kQuantity, 4, {}}, {kLabel, 3, {}}});
    f.recordLength = 7;
    Use(f);
    OpenData("12  AB 3   C");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(12, Get<int32_t>(image, kAtQuantity));
    boxes.Expect("La longueur des enregistrements est incorrecte \xE0 la ligne 2", IDOK);
    EXPECT_EQ(1, FmtReadRecord(image.data(), &line));
}

TEST_F(PfReadTest, HeaderLinesArePassedOverAndCounted)
{
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}});
    f.recordStart = 3;
    Use(f);
    OpenData("titre\r\n\r\n9\r\n");
    ASSERT_EQ(0, FmtSkipHeaderLines(&line));
    EXPECT_EQ(2, line);
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(9, Get<int32_t>(image, kAtQuantity));
    EXPECT_EQ(3, line);
}

TEST_F(PfReadTest, IntegersAreTrimmedAndMustBeDigits)
{
    Delimited({{kQuantity, 0, {}}}, " 123 \r\n12a\r\n");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(123, Get<int32_t>(image, kAtQuantity));
    boxes.Expect("Le champ Quantit\xE9 est incorrect \xE0 la ligne 2", IDOK);
    EXPECT_EQ(1, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(12, Get<int32_t>(image, kAtQuantity));
}

TEST_F(PfReadTest, EnumeratedTextsGiveTheirIndexOrLeaveTheValue)
{
    Delimited({{kCategory, 0, {"C", "F"}}}, "F\r\nX\r\n");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(1, Get<int16_t>(image, kAtCategory));
    Set(image, kAtCategory, int16_t(5));
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_EQ(5, Get<int16_t>(image, kAtCategory));
}

TEST_F(PfReadTest, DatesAreReadByTheFieldsPicture)
{
    struct Case {
        const char* picture;
        const char* text;
        PACKEDDATE date; // 0: refused
    } cases[] = {
        {"jjmmaa", "150399", DateMake(15, 3, 1999)},
        {"jjmmaa", "010128", DateMake(1, 1, 1928)},
        {"jjmmaa", "310227", 0},
        {"jjmmaaaa", "01012028", 0},
        {"jjmmaaaa", "31122027", DateMake(31, 12, 2027)},
        {"jj/mm/aaaa", "05/11/2003", DateMake(5, 11, 2003)},
        {"j/m/aa", "5/1/04", DateMake(5, 1, 2004)},
    };
    for (const Case& c : cases) {
        Delimited({{kDate, 0, {c.picture}}}, std::string(c.text) + "\r\n");
        Set(image, kAtDate, PACKEDDATE(1));
        if (!c.date) boxes.Expect("Le champ Date est incorrect \xE0 la ligne 1", IDOK);
        EXPECT_EQ(c.date ? 0 : 1, FmtReadRecord(image.data(), &line)) << c.picture << " " << c.text;
        EXPECT_EQ(c.date, Get<PACKEDDATE>(image, kAtDate)) << c.picture << " " << c.text;
        FmtCloseCurrent();
    }
}

TEST_F(PfReadTest, AmountsTakeTheFormatsSeparators)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"1.234,56", 1234.56}, {"-12,5", -12.5}, {"7", 7.0}};
    for (const Case& c : cases) {
        PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kAmount, 0, {}}});
        f.decimalSep[0] = ',';
        f.thousandsSep[0] = '.';
        Use(f);
        OpenData(std::string(c.text) + "\r\n");
        ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
        EXPECT_DOUBLE_EQ(c.value, Get<double>(image, kAtAmount)) << c.text;
        FmtCloseCurrent();
    }
}

TEST_F(PfReadTest, TextsAreCheckedByTheirEditOptions)
{
    Delimited({{kDigits, 0, {}}}, "123\r\n12B\r\n");
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_STREQ("123", reinterpret_cast<const char*>(image.data() + kAtDigits));
    boxes.Expect("Le champ Num\xE9rique est incorrect \xE0 la ligne 2", IDOK);
    EXPECT_EQ(1, FmtReadRecord(image.data(), &line));
}

TEST_F(PfReadTest, WrittenRecordsReadBackTheSame)
{
    PARAMFORMAT f = Format(PFTYPE_FIXEDWIDTH, {{kCode, 5, {}},
                                               {kQuantity, 6, {}},
                                               {kCategory, 0, {"C", "F", "P"}},
                                               {kDate, 0, {"jjmmaaaa"}},
                                               {kAmount, 12, {}}});
    f.origin = PFORIGIN_MSDOS;
    f.thousandsSep[0] = ' ';
    Use(f);
    std::vector<uint8_t> out = Image();
    SetText(out, kAtCode,
            "R\xE9"
            "f1");
    Set(out, kAtQuantity, int32_t(4321));
    Set(out, kAtCategory, int16_t(2));
    Set(out, kAtDate, DateMake(29, 2, 2024));
    Set(out, kAtAmount, -98765.43);
    std::string bytes = Written({out});
    OpenData(bytes);
    ASSERT_EQ(0, FmtReadRecord(image.data(), &line));
    EXPECT_STREQ("R\xE9"
                 "f1",
                 reinterpret_cast<const char*>(image.data() + kAtCode));
    EXPECT_EQ(4321, Get<int32_t>(image, kAtQuantity));
    EXPECT_EQ(2, Get<int16_t>(image, kAtCategory));
    EXPECT_EQ(DateMake(29, 2, 2024), Get<PACKEDDATE>(image, kAtDate));
    EXPECT_DOUBLE_EQ(-98765.43, Get<double>(image, kAtAmount));
}

} // namespace
