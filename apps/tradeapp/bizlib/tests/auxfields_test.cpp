// Free fields on a company made for the test: the value lists of "table"
// fields (the subscriptions' under the documents' file), values as texts,
// and copies of a record's free-field data.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "companytest.h"
#include "tradebiz/auxfields.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

constexpr short kSubscriptionLines = 48;

class AuxFields : public tradestatetest::COMPANYTEST {
protected:
    AuxFields() : COMPANYTEST("tradebiz_work", "auxfields") {}
    short Base() const { return CommercialDbHandle; }
    void SetUp() override
    {
        COMPANYTEST::SetUp();
        VodexCore::tagDEFAUXFIELD fields[3] = {};
        auto field = [](VodexCore::tagDEFAUXFIELD& f, short length, short type, short rank,
                        const char* name) {
            f.nLen = length;
            f.nType = type;
            f.nRank = rank;
            std::strcpy(f.szName, name);
        };
        field(fields[0], 21, kAuxListText, 5, "Couleur");
        field(fields[1], 8, kAuxReal, 6, "Poids");
        field(fields[2], 21, kAuxText, 7, "Note");
        ASSERT_EQ(VX_SetAuxDataStruct(Base(), kSubscriptionLines, 3, fields), 0);
    }
    // A record of the file, with free-field data when given values.
    uint32_t Record(const char* colour, double weight, const char* note, bool withData)
    {
        unsigned short size = 0;
        VX_GetRecordLen(Base(), kSubscriptionLines, &size);
        std::vector<unsigned char> image(size, 0);
        // Each record its own key.
        static long serial = 0;
        ++serial;
        std::memcpy(image.data(), &serial, sizeof serial);
        EXPECT_EQ(VX_Acces(Base(), VXACC_INSERT, kSubscriptionLines, image.data()), 0);
        uint32_t position = 0;
        VX_GetRecordPos(Base(), kSubscriptionLines, &position);
        if (!withData) return position;
        unsigned short length = 0;
        VX_GetAuxDataLen(Base(), kSubscriptionLines, &length);
        std::vector<unsigned char> block(length, 0);
        char text[32] = {};
        std::strcpy(text, colour);
        VX_SetAuxDataField(Base(), kSubscriptionLines, 0, block.data(), text);
        VX_SetAuxDataField(Base(), kSubscriptionLines, 1, block.data(), &weight);
        std::memset(text, 0, sizeof text);
        std::strcpy(text, note);
        VX_SetAuxDataField(Base(), kSubscriptionLines, 2, block.data(), text);
        EXPECT_EQ(VX_SetAuxData(Base(), kSubscriptionLines, position, block.data()), 0);
        return position;
    }
    std::string Value(uint32_t position, short index, UINT* align = nullptr)
    {
        char text[256];
        UINT a = 99;
        GetAuxFieldValueText(Base(), kSubscriptionLines, position, index, text, &a);
        if (align) *align = a;
        return text;
    }
};

TEST_F(AuxFields, ASubscriptionLineValueGoesToTheDocumentLinesList)
{
    EXPECT_EQ(GetAuxFieldInfo(Base(), kSubscriptionLines, 0, "Rouge", 0), 1);
    using L = CIAL::CFENUMLIBRECIAL;
    std::vector<unsigned char> key(L::IMAGE_SIZE, 0);
    // The engine numbers the fields it is given.
    VodexCore::tagDEFAUXFIELD colour = {};
    ASSERT_EQ(VX_GetAuxDataFStruct(Base(), kSubscriptionLines, 0, &colour), 0);
    const short info = static_cast<short>(colour.nRank), file = 37;
    std::memcpy(key.data() + L::Off::N_Info, &info, 2);
    std::memcpy(key.data() + L::Off::N_File, &file, 2);
    std::strcpy(reinterpret_cast<char*>(key.data()) + L::Off::EL_Intitule, "Rouge");
    EXPECT_EQ(VX_Acces(Base(), VXACC_TESTKEY, CIAL::CIELCIAL_INT::INDEX_NUMBER, key.data()), 0);
    // Present already, an empty value, another type: accepted as they are.
    EXPECT_EQ(GetAuxFieldInfo(Base(), kSubscriptionLines, 0, "Rouge", 1), 1);
    EXPECT_EQ(GetAuxFieldInfo(Base(), kSubscriptionLines, 0, "", 1), 1);
    EXPECT_EQ(GetAuxFieldInfo(Base(), kSubscriptionLines, 2, "Libre", 1), 1);
}

TEST_F(AuxFields, ValuesAsTextsAndTheirNames)
{
    const uint32_t with = Record("Bleu", 0.0, "Fragile", true);
    const uint32_t without = Record("", 0, "", false);
    UINT align = 0;
    EXPECT_EQ(Value(with, 0), "Bleu");
    EXPECT_EQ(Value(with, 1, &align), "");
    EXPECT_EQ(align, kRightCellFormat);
    EXPECT_EQ(Value(with, 2, &align), "Fragile");
    EXPECT_EQ(align, 0u);
    EXPECT_EQ(Value(with, 3), "");
    for (short i = 0; i < 3; ++i) EXPECT_EQ(Value(without, i), "") << i;
    char name[40];
    GetAuxFieldCount(Base(), kSubscriptionLines, 1, name);
    EXPECT_STREQ(name, "Poids");
    GetAuxFieldCount(Base(), kSubscriptionLines, 3, name);
    EXPECT_STREQ(name, "");
}

TEST_F(AuxFields, CopiesCarryTheValuesOrClearThem)
{
    const uint32_t source = Record("Vert", 2.5, "Lourd", true);
    const uint32_t target = Record("", 0, "", false);
    const uint32_t bare = Record("", 0, "", false);
    ASSERT_EQ(CopyAuxData(Base(), Base(), kSubscriptionLines, source, target, 1), 0);
    EXPECT_EQ(Value(target, 0), "Vert");
    EXPECT_EQ(Value(target, 2), "Lourd");
    EXPECT_NE(Value(target, 1), "");
    ASSERT_EQ(CopyAuxData(Base(), Base(), kSubscriptionLines, bare, target, 0), 0);
    EXPECT_NE(VX_GetAuxData(Base(), kSubscriptionLines, target, nullptr), 0);
    EXPECT_EQ(Value(target, 0), "");
}

TEST_F(AuxFields, AFileTakesAnothersFreeFields)
{
    constexpr short kSubscriptionHeaders = 47;
    ASSERT_EQ(vxmodeltest::RaisedBy([&] {
                  CopyAuxFieldDescriptions(Cial().GetFile(kSubscriptionLines),
                                           Cial().GetFile(kSubscriptionHeaders));
              }),
              vxmodeltest::RAISED());
    short count = 0;
    ASSERT_EQ(VX_GetAuxDataNbField(Base(), kSubscriptionHeaders, &count), 0);
    EXPECT_EQ(count, 3);
    char name[40];
    GetAuxFieldCount(Base(), kSubscriptionHeaders, 2, name);
    EXPECT_STREQ(name, "Note");
    VodexCore::tagDEFAUXFIELD field = {};
    ASSERT_EQ(VX_GetAuxDataFStruct(Base(), kSubscriptionHeaders, 0, &field), 0);
    EXPECT_EQ(field.nType, kAuxListText);
}

} // namespace
