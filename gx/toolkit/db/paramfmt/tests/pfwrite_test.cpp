// Parameterised files written from record images.
#include "gxtk/text/dates.h"
#include "pf_fixture.h"

using namespace pftest;

namespace {

class PfWriteTest : public ParamFmtTest {};

std::vector<uint8_t> QuantityAndLabel(int32_t quantity, const char* label)
{
    std::vector<uint8_t> image = Image();
    Set(image, kAtQuantity, quantity);
    SetText(image, kAtLabel, label);
    return image;
}

TEST_F(PfWriteTest, DelimitedRecordsEndByOrigin)
{
    struct Case {
        int16_t origin;
        const char* bytes;
    } cases[] = {
        {PFORIGIN_WINDOWS, "12\tAB\r\n"}, {PFORIGIN_MSDOS, "12\tAB\r\n"}, {PFORIGIN_MACOS, "12\tAB\n"}};
    for (const Case& c : cases) {
        PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}, {kLabel, 0, {}}});
        f.origin = c.origin;
        Use(f);
        EXPECT_EQ(c.bytes, Written({QuantityAndLabel(12, "AB")})) << c.origin;
    }
}

TEST_F(PfWriteTest, TextsAreConvertedForTheOrigin)
{
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kLabel, 0, {}}});
    f.origin = PFORIGIN_MSDOS;
    Use(f);
    // "é" is 0xE9 in the Windows code page, 0x82 in the OEM one.
    EXPECT_EQ("\x82t\x82\r\n", Written({QuantityAndLabel(0, "\xE9t\xE9")}));
}

TEST_F(PfWriteTest, FixedWidthTextsAreCutOrCompletedWithSpaces)
{
    Use(Format(PFTYPE_FIXEDWIDTH, {{kLabel, 5, {}}, {kQuantity, 0, {}}}));
    EXPECT_EQ("ABCDE7       \r\nAB   8       \r\n",
              Written({QuantityAndLabel(7, "ABCDEFG"), QuantityAndLabel(8, "AB")}));
}

TEST_F(PfWriteTest, FixedAmountsAreFilledAndJustified)
{
    struct Case {
        int16_t justification;
        double amount;
        const char* field;
    } cases[] = {
        {PFJUSTIFY_RIGHT, 12.5, "*****12,50"},
        {PFJUSTIFY_LEFT, 12.5, "12,50*****"},
        {PFJUSTIFY_RIGHT, 123456789.5, "123456789,"},
    };
    for (const Case& c : cases) {
        PARAMFORMAT f = Format(PFTYPE_FIXEDWIDTH, {{kAmount, 10, {}}});
        f.fillChar[0] = '*';
        f.justification = c.justification;
        Use(f);
        std::vector<uint8_t> image = Image();
        Set(image, kAtAmount, c.amount);
        EXPECT_EQ(std::string(c.field) + "\r\n", Written({image}));
    }
}

TEST_F(PfWriteTest, AmountsTakeTheFormatsSeparatorsAndDecimals)
{
    PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kAmount, 0, {}}});
    f.decimalSep[0] = ',';
    f.thousandsSep[0] = '.';
    f.decimals = 3;
    Use(f);
    std::vector<uint8_t> image = Image();
    Set(image, kAtAmount, 1234.5);
    EXPECT_EQ("1.234,500\r\n", Written({image}));
}

TEST_F(PfWriteTest, FixedLengthRecordsFollowEachOtherAfterTheHeaderLines)
{
    PARAMFORMAT f = Format(PFTYPE_FIXEDLENGTH, {{kQuantity, 4, {}}, {kLabel, 3, {}}});
    f.recordLength = 7;
    f.recordStart = 3;
    Use(f);
    EXPECT_EQ(std::string(14, ' ') + "12  AB 3   CD ",
              Written({QuantityAndLabel(12, "AB"), QuantityAndLabel(3, "CD")}, 1));
}

TEST_F(PfWriteTest, DatesAreWrittenByTheFieldsPictureAndZeroIsEmpty)
{
    PARAMFORMAT f = Format(PFTYPE_FIXEDWIDTH, {{kDate, 8, {"jj/mm/aa"}}, {kQuantity, 2, {}}});
    Use(f);
    std::vector<uint8_t> dated = Image(), undated = Image();
    Set(dated, kAtDate, DateMake(15, 3, 1999));
    EXPECT_EQ("15/03/990 \r\n        0 \r\n", Written({dated, undated}));
}

TEST_F(PfWriteTest, EnumeratedValuesTakeTheirTableText)
{
    Use(Format(PFTYPE_DELIMITED, {{kCategory, 0, {"C", "F", "P"}}, {kQuantity, 0, {}}}));
    std::vector<uint8_t> second = Image(), outside = Image();
    Set(second, kAtCategory, int16_t(1));
    Set(outside, kAtCategory, int16_t(7));
    EXPECT_EQ("F\t0\r\n\t0\r\n", Written({second, outside}));
}

TEST_F(PfWriteTest, HeaderLinesComeBeforeTheFirstRecord)
{
    struct Case {
        int16_t kind;
        const char* text;
        int16_t start;
        const char* before;
    } cases[] = {
        {PFHEADER_TEXT, "@T", 2, "Quantit\xE9\tD\xE9s\r\n"},
        {PFHEADER_TEXT, "@T", 1, ""},
        {PFHEADER_TEXT, "Fichier @N de @R", 3, "Fichier out.txt de Soci\xE9t\xE9 Test\n\r\n\r\n"},
        {PFHEADER_COMPANY, "", 2, "Soci\xE9t\xE9 Test\r\n"},
        {PFHEADER_NONE, "", 3, "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        PARAMFORMAT f = Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}, {kLabel, 0, {}}});
        f.headerKind = c.kind;
        lstrcpynA(f.headerText, c.text, sizeof f.headerText);
        f.recordStart = c.start;
        Use(f);
        EXPECT_EQ(std::string(c.before) + "12\tAB\r\n", Written({QuantityAndLabel(12, "AB")}, 1)) << c.text;
    }
}

// Names and samples are cut at the field's width (here the default one).
TEST_F(PfWriteTest, TheTestFileHoldsTheNamesAndFourSampleLines)
{
    Use(Format(PFTYPE_DELIMITED, {{kQuantity, 0, {}}, {kLabel, 0, {}}, {kCode, 0, {}}}));
    std::string out = Path("test.txt");
    int16_t type = 0;
    ASSERT_EQ(1, FmtOpenExport(&type, nullptr, out.c_str()));
    FmtWriteTestRecord(1);
    for (int i = 0; i < 4; ++i) FmtWriteTestRecord(0);
    CloseData();
    std::string sample = "99999999\tAAA\tBBBBB\r\n";
    EXPECT_EQ("Quantit\xE9\tD\xE9s\tCode\r\n" + sample + sample + sample + sample, Bytes(out));
}

TEST_F(PfWriteTest, AFormatOfAnotherDataTypeIsRefusedAndItsFileDeleted)
{
    std::string format = Path("Articles.fpm"), out = Path("refus.txt");
    ASSERT_EQ(0, FmtFileCreate(kPfic, format.c_str()));
    int16_t type = 9802;
    boxes.Expect("Format de fichier incorrect", IDOK);
    EXPECT_EQ(0, FmtOpenExport(&type, format.c_str(), out.c_str()));
    EXPECT_FALSE(FileExist(out.c_str()));
    EXPECT_FALSE(FmtGetState()->open);

    type = 0;
    EXPECT_EQ(1, FmtOpenExport(&type, format.c_str(), out.c_str()));
    EXPECT_EQ(kArticles, type);
    FmtCloseCurrent();
}

} // namespace
