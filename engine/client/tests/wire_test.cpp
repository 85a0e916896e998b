// The wire forms of the protocol: headers, fields and position markers.
#include <gtest/gtest.h>

#include "vodex/client/wire.h"

using namespace VodexCore;
using namespace VodexCore::VodexClient;

TEST(Wire, MarkerTravelsAsTwoLongsAndAFlaggedWord)
{
    tagTMARQUEUR m = {1, 2, -1, 1};
    uint8_t b[10];
    PutMarker(b, m);
    const uint8_t expected[10] = {0, 0, 0, 1, 0, 0, 0, 2, 0xFF, 0xFF};
    EXPECT_EQ(0, memcmp(b, expected, 10));
    tagTMARQUEUR back = {};
    GetMarker(b, &back);
    EXPECT_EQ(1u, back.nPos);
    EXPECT_EQ(2u, back.nRec);
    EXPECT_EQ(-1, back.nIndex);
    EXPECT_EQ(1, back.nValid);
}

TEST(Wire, MarkerValueKeepsFifteenBitsAndItsSign)
{
    struct {
        int16_t index, valid;
        uint16_t word;
    } cases[] = {{255, 0, 0x00FF}, {255, 1, 0x80FF}, {-2, 0, 0x7FFE}, {0x3FFF, 1, 0xBFFF}};
    for (auto& c : cases) {
        tagTMARQUEUR m = {7, 9, c.index, c.valid};
        uint8_t b[10];
        PutMarker(b, m);
        EXPECT_EQ(c.word, LoadBE16(b + 8)) << c.index;
        tagTMARQUEUR back = {};
        GetMarker(b, &back);
        EXPECT_EQ(c.index, back.nIndex);
        EXPECT_EQ(c.valid, back.nValid);
    }
}

TEST(Wire, RequestHeaderCountsTheVariablePart)
{
    CREQUEST req(OP_READFIRST);
    req.U16(5).U16(1);
    req.Close(0);
    const uint8_t expected[] = {0, 9, 0, 4, 0, 5, 0, 1};
    ASSERT_EQ(sizeof expected, req.Size());
    EXPECT_EQ(0, memcmp(req.Data(), expected, sizeof expected));
    CREQUEST vrac(OP_ECRITVRAC);
    vrac.U16(3).U16(100);
    vrac.Close(100);
    EXPECT_EQ(104, LoadBE16(vrac.Data() + 2));
}
