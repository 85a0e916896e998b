// External identifiers whose parts are dates, times, reals and bytes: the
// writer builds them from the record image or the stored row, the triggers
// from the row's columns, and a record must get one identifier whoever logs
// it.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "sqlbasetest.h"
#include "sqlsets.h"

using namespace sqltest;
using namespace VodexCore;

namespace {

constexpr short F_PIECE = 0;

struct PIECE {
    unsigned short date;
    int32_t day;
    GXTIME time;
    double amount;
    float rate;
    uint8_t bytes[2];
    uint8_t byte;
    uint8_t letter;
};

unsigned short Packed(int y, int m, int d)
{
    return static_cast<unsigned short>(d | m << 5 | (y - 1900) << 9);
}

int32_t Long(int y, int m, int d)
{
    return d | m << 8 | y << 16;
}

class LogIdentifiers : public SqlBaseTest {
protected:
    void SetUp() override
    {
        SqlBaseTest::SetUp();
        b.set = SqlSets::kIdentSet;
        b.type = 0x53514C49; // "SQLI"
        SQLBASE made;
        made.set = b.set;
        made.type = b.type;
        ASSERT_EQ(made.Create(m_path, 0), 0);
        ASSERT_EQ(b.Open(m_path, 0), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(b.Ferme(), 0);
        SqlBaseTest::TearDown();
    }
    uint16_t Offset(const char* column) const
    {
        for (const tagSQLCOLUMN& c : b.vx->SqlDesc().Files().at(size_t(F_PIECE)).columns)
            if (!c.bCompanion && std::strcmp(c.szName, column) == 0) return c.nOffset;
        ADD_FAILURE() << column;
        return 0;
    }
    std::vector<uint8_t> Image(const PIECE& p)
    {
        std::vector<uint8_t> image(size_t(b.vx->GetRecLen(F_PIECE)) + 16, 0);
        std::memcpy(image.data() + Offset("PI_Date"), &p.date, 2);
        std::memcpy(image.data() + Offset("PI_Jour"), &p.day, 4);
        std::memcpy(image.data() + Offset("PI_Heure"), &p.time, 6);
        std::memcpy(image.data() + Offset("PI_Montant"), &p.amount, 8);
        std::memcpy(image.data() + Offset("PI_Taux"), &p.rate, 4);
        std::memcpy(image.data() + Offset("PI_Octets"), p.bytes, 2);
        std::memcpy(image.data() + Offset("PI_Octet"), &p.byte, 1);
        std::memcpy(image.data() + Offset("PI_Lettre"), &p.letter, 1);
        return image;
    }
    std::string Identifier(int32_t mark, const void* image)
    {
        uint8_t id[32];
        std::memset(id, 0xEE, sizeof id);
        EXPECT_EQ(b.Code([&] { b.vx->ComputeExternalIdentifier(F_PIECE, mark, image, id); }), 0);
        return Hex(id, sizeof id);
    }

    SQLBASE b;
};

} // namespace

TEST_F(LogIdentifiers, TheImageTheStoredRowAndTheTriggersGiveOneIdentifier)
{
    const struct {
        const char* what;
        PIECE piece;
        bool exact; // the identifier is the image's own bytes
    } cases[] = {
        {"ordinary values",
         {Packed(2024, 3, 15), Long(2024, 3, 15), {56, 34, 12}, 1234.5, 0.25f, {0x01, 0x00}, 200, 'A'},
         true},
        {"empty values", {0, 0, {0, 0, 0}, 0.0, 0.0f, {0, 0}, 0, 0}, true},
        {"negative and long-running values",
         {Packed(2000, 2, 29), Long(9999, 12, 31), {59, 59, 12345}, -7.125, -3.5f, {0xFF, 0x80}, 1, 0xE9},
         true},
        // What the columns cannot hold comes back as they keep it.
        {"values the columns change",
         {0xFFFF, Long(1700, 6, 1), {0, 0, 0}, 2.0000004, 0.1f, {0, 7}, 255, 0x80},
         false},
    };
    uint8_t logged = 0;
    std::vector<std::pair<std::string, std::string>> identified; // mark, identifier
    for (const auto& c : cases) {
        std::vector<uint8_t> image = Image(c.piece);
        tagTMARQUEUR marq{};
        ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(F_PIECE, image.data(), &marq, nullptr, kTestCreator); }), 0)
            << c.what;
        const std::string m = std::to_string(marq.nRec);
        // Marked for replication, the next change is logged by the update
        // trigger under its identifier.
        Exec(("UPDATE F_PIECE SET vxFlag = 1 WHERE vxMarq = " + m).c_str());
        Exec(("UPDATE F_PIECE SET PI_Note = 'x' WHERE vxMarq = " + m).c_str());
        ++logged;
        const std::string byTrigger =
            Scalar(("SELECT encode(VX_Identifiant, 'hex') FROM vxSysLogRecord WHERE vxMarq = " + m).c_str());
        ASSERT_EQ(byTrigger.size(), 56u) << c.what;
        identified.emplace_back(m, byTrigger);
        const std::string expected = byTrigger + std::string(8, '0');
        EXPECT_EQ(Identifier(marq.nRec, image.data()), expected) << c.what;
        EXPECT_EQ(Identifier(marq.nRec, nullptr), expected) << c.what;
        if (c.exact) {
            std::vector<uint8_t> parts(32, 0);
            std::memcpy(parts.data(), &c.piece.date, 2);
            std::memcpy(parts.data() + 2, &c.piece.day, 4);
            std::memcpy(parts.data() + 6, &c.piece.time, 6);
            std::memcpy(parts.data() + 12, &c.piece.amount, 8);
            std::memcpy(parts.data() + 20, &c.piece.rate, 4);
            std::memcpy(parts.data() + 24, c.piece.bytes, 2);
            parts[26] = c.piece.byte;
            parts[27] = c.piece.letter;
            EXPECT_EQ(expected, Hex(parts.data(), parts.size())) << c.what;
        }
    }
    EXPECT_EQ(Scalar("SELECT count(*) FROM vxSysLogRecord"), std::to_string(logged));
    // The delete trigger logs the marked records it removes under the same
    // identifiers.
    Exec("DELETE FROM vxSysLogRecord");
    Exec("DELETE FROM F_PIECE");
    for (const auto& [m, identifier] : identified)
        EXPECT_EQ(Scalar(("SELECT VX_Operation || ':' || encode(VX_Identifiant, 'hex') FROM vxSysLogRecord "
                          "WHERE vxMarq = " +
                          m)
                             .c_str()),
                  "3:" + identifier);

    // A record the writer logged is found again by the insert trigger when
    // it comes back: the log row is taken over, not doubled.
    std::vector<uint8_t> image = Image(cases[0].piece);
    Exec("DELETE FROM F_PIECE");
    Exec("DELETE FROM vxSysLogRecord");
    tagTMARQUEUR first{};
    ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(F_PIECE, image.data(), &first, nullptr, kTestCreator); }), 0);
    ASSERT_EQ(b.Code([&] { b.vx->LogInsert(F_PIECE, first.nRec, image.data(), kTestCreator, nullptr); }), 0);
    Exec("DELETE FROM F_PIECE");
    tagTMARQUEUR again{};
    ASSERT_EQ(b.Code([&] { b.vx->WriteRecord(F_PIECE, image.data(), &again, nullptr, kTestCreator); }), 0);
    EXPECT_EQ(Scalar("SELECT string_agg(VX_Operation || ':' || vxMarq, ',') FROM vxSysLogRecord"),
              "1:" + std::to_string(again.nRec));
    EXPECT_EQ(Scalar("SELECT vxFlag & 1 FROM F_PIECE"), "1");
}
