// Document and payment numbering on a company made for the test: successors
// of numbers, proposals made unique by the index walks, the stores of the
// next numbers, the tests of a typed number, and the SQL texts of the same
// proposals.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_creglement.h"
#include "cial/f_docentete.h"
#include "cial/f_docligne.h"
#include "cial/f_ticketarchive.h"
#include "cial/p_colreglement.h"
#include "cial/p_orgasto.h"
#include "cial/p_orgaven.h"
#include "companytest.h"
#include "gxtest/boxwatch.h"
#include "support/sqltranslate.h"
#include "tradebiz/numbering.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

std::string Next(const char* number, short (*increment)(char*) = IncrementPieceNumber)
{
    char buffer[32] = {};
    std::strcpy(buffer, number);
    const short refused = increment(buffer);
    return refused ? "refused:" + std::string(buffer) : std::string(buffer);
}

TEST(PieceNumbers, EachNumberGivesItsSuccessor)
{
    struct {
        const char* number;
        const char* next;
    } cases[] = {{"FA0099", "FA0100"},
                 {"FAZ", "FB0"},
                 {"ZZ", "100"},
                 {"", "1"},
                 {"999", "1000"},
                 {"Z9", "100"},
                 {"A", "B"},
                 {"4-", "4."},
                 {"a", "b"},
                 {"99999999", "00000000"},
                 {"9999999", "10000000"},
                 {"AB9999999", "AC0000000"},
                 {"999999999", "refused:999999999"},
                 {"Z99999999", "refused:Z99999999"}};
    for (const auto& c : cases) EXPECT_EQ(Next(c.number), c.next) << c.number;
}

TEST(PieceNumbers, PaymentNumbersGrowToThirteenCharacters)
{
    EXPECT_EQ(Next("RG0099", IncrementPaymentNumber), "RG0100");
    EXPECT_EQ(Next("99999999", IncrementPaymentNumber), "100000000");
    EXPECT_EQ(Next("999999999999", IncrementPaymentNumber), "1000000000000");
    EXPECT_EQ(Next("9999999999999", IncrementPaymentNumber), "0000000000000");
}

class Numbering : public tradestatetest::COMPANYTEST {
protected:
    Numbering() : COMPANYTEST("tradebiz_work", "numbering") {}
    long lineNo = 0;

    static short DomainOf(short type) { return type < 40 ? short(type / 10) : short(4); }
    void Header(short type, const char* piece, short series = 0, short origin = 0)
    {
        CIAL::CFDOCENTETE h(&Cial());
        h.SetDO_Domaine(DomainOf(type));
        h.SetDO_Type(type);
        h.SetDO_Piece(piece);
        h.SetDO_Souche(series);
        h.SetDO_Provenance(origin);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, h.FILE_NUMBER, h.GetImage()), 0) << piece;
    }
    // A line of a header, carrying an order, delivery or preparation number.
    void Line(short type, const char* piece, const char* bc, const char* bl = "", short typePL = 0,
              const char* pl = "")
    {
        CIAL::CFDOCLIGNE l(&Cial());
        l.SetDO_Domaine(DomainOf(type));
        l.SetDO_Type(type);
        l.SetDO_Piece(piece);
        l.SetDL_No(++lineNo);
        l.SetDL_PieceBC(bc);
        l.SetDL_PieceBL(bl);
        l.SetDL_TypePL(typePL);
        l.SetDL_PiecePL(pl);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, l.FILE_NUMBER, l.GetImage()), 0) << piece;
    }
    std::string Proposal(short domain, short type, short series = 0, short origin = 0)
    {
        char out[DOC_PIECE_LENGTH + 1] = "x";
        EXPECT_EQ(GetNextDocPiece(out, domain, type, series, origin), 1);
        return out;
    }
    // The next number stored for a kind and series, read back into the cache.
    void Counter(const char* number, short domain, short type, short series = 0, short origin = 0)
    {
        SetDocPieceCounter(number, domain, type, series, origin);
        LoadCaches();
    }
    std::string Stored(short vrac, size_t offset)
    {
        VodexObjet::CVXVRAC& v = Cial().GetVrac(vrac);
        v.Read();
        return static_cast<const char*>(v.GetImage()) + offset;
    }
};

TEST_F(Numbering, AFreeNumberIsProposedAsItIs)
{
    EXPECT_EQ(Proposal(0, 0), "1");
    Counter("DE0042", 0, 0);
    EXPECT_EQ(HasDocPieceCounter(0, 0, 0, 0), 1);
    EXPECT_EQ(HasDocPieceCounter(0, 0, 1, 0), 0);
    EXPECT_EQ(Proposal(0, 0), "DE0042");
    EXPECT_EQ(Proposal(3, 30), "1");
    EXPECT_EQ(HasDocPieceCounter(3, 30, 0, 0), 0);
}

TEST_F(Numbering, TheFirstArchiveIsC0000001AndTheNextFollowsTheLast)
{
    EXPECT_EQ(Proposal(0, 8), "c0000001");
    Header(8, "c0000005");
    Header(18, "c0000009");
    EXPECT_EQ(Proposal(0, 8), "c0000006");
    EXPECT_EQ(Proposal(1, 18), "c0000010");
}

TEST_F(Numbering, AStockEntrySkipsTheNumbersOfOtherOrigins)
{
    Counter("0012", 2, 20, 3); // stock documents have one series
    EXPECT_EQ(HasDocPieceCounter(2, 20, 4, 0), 1);
    EXPECT_EQ(Stored(CIAL::CPORGASTO::VRAC_NUMBER, CIAL::CPORGASTO::Off::D_Piece), "0012");
    Header(20, "i004");
    Header(20, "0012");
    Header(20, "+003");
    EXPECT_EQ(Proposal(2, 20, 3), "0013");
}

TEST_F(Numbering, AnOrderNumberUsedByLinesFollowsTheGreatestOfItsSeries)
{
    Header(3, "BL1");
    Header(3, "BL2");
    Header(3, "BL3", 1);
    Line(3, "BL1", "1");
    Line(3, "BL2", "7");
    Line(3, "BL3", "9"); // another series
    Header(1, "3");
    EXPECT_EQ(Proposal(0, 1), "8");
    Header(1, "12"); // longer: greater than 7
    EXPECT_EQ(Proposal(0, 1), "13");
}

TEST_F(Numbering, ADeliveryNumberCountsTheLinesOfItsKindOnly)
{
    Header(5, "AV1");
    Line(5, "AV1", "", "4", 2); // a credit note's number
    EXPECT_EQ(Proposal(0, 3), "1");
    Line(5, "AV1", "", "1", 2);
    EXPECT_EQ(Proposal(0, 3), "1");
    Line(5, "AV1", "", "1", 0); // a delivery's
    EXPECT_EQ(Proposal(0, 3), "2");
}

TEST_F(Numbering, AnInvoiceFollowsTheGreatestOfItsOriginAmongInvoicesAndPostedOnes)
{
    Counter("F5", 0, 6, 0, 1);
    EXPECT_EQ(Stored(CIAL::CPORGAVEN::VRAC_NUMBER, 7 * 292 + CIAL::CPORGAVEN::Off::D_Piece), "F5");
    EXPECT_EQ(Proposal(0, 6, 0, 1), "F5");
    Header(7, "F5", 0, 1);
    Header(6, "F9", 0, 2);
    Header(6, "F7", 0, 1);
    EXPECT_EQ(Proposal(0, 6, 0, 1), "F8");
}

TEST_F(Numbering, ANumberThatWouldGrowPastNineCharactersIsRefused)
{
    Counter("999999999", 0, 0);
    Header(0, "999999999");
    gxtest::BoxWatcher boxes;
    boxes.Expect("9 caract", IDOK);
    char out[DOC_PIECE_LENGTH + 1] = "x";
    EXPECT_EQ(GetNextDocPiece(out, 0, 0, 0, 0), 0);
    EXPECT_STREQ(out, "");
    boxes.Finish();
    // Its successor is never stored either.
    NextDocPieceNumber("999999999", 0, 0, 0, 0);
    EXPECT_EQ(Stored(CIAL::CPORGAVEN::VRAC_NUMBER, CIAL::CPORGAVEN::Off::D_Piece), "999999999");
}

TEST_F(Numbering, TheSuccessorOfTheNumberUsedIsStoredInItsSlot)
{
    using O = CIAL::CPORGAVEN;
    NextDocPieceNumber("FA0099", 0, 6, 2, 0);
    EXPECT_EQ(Stored(O::VRAC_NUMBER, 6 * 292 + O::Off::D_Piece + 2 * 10), "FA0100");
    NextDocPieceNumber("FA0099", 1, 16, 1, 2);
    EXPECT_EQ(Stored(O::VRAC_NUMBER + 1, 8 * 292 + O::Off::D_Piece + 10), "FA0100");
    NextDocPieceNumber("I9", 4, 41, 1, 0);
    EXPECT_EQ(Stored(44, 1 * 364 + 70 + 10), "J0");
    // Tickets have no numbering record: nothing happens.
    NextDocPieceNumber("T1", 3, 30, 0, 0);
}

TEST_F(Numbering, ATypedNumberIsUsedByItsTypeOrItsTwin)
{
    Header(7, "X1");
    Header(6, "X2");
    Header(3, "BL1");
    Line(3, "BL1", "", "L7", 0);
    Line(3, "BL1", "", "L8", 1);
    CIAL::CFTICKETARCHIVE t(&Cial());
    t.SetTA_Piece("T5");
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, t.FILE_NUMBER, t.GetImage()), 0);
    struct {
        short domain, type;
        const char* number;
        short used;
    } cases[] = {{0, 6, "X1", 1}, {0, 7, "X2", 1},  {0, 6, "X3", 0},  {0, 3, "L7", 1}, {0, 3, "L8", 0},
                 {0, 4, "L8", 1}, {3, 30, "T5", 1}, {3, 30, "T6", 0}, {0, 0, "X1", 0}};
    for (const auto& c : cases) EXPECT_EQ(ExistsDocPiece(c.number, c.domain, c.type), c.used) << c.number;
}

TEST_F(Numbering, APaymentNumberFollowsTheLastPaymentWhenItsNextOneIsUsed)
{
    using C = CIAL::CPCOLREGLEMENT;
    ASSERT_EQ(SetPaymentCounter("RG0009", 0), 1);
    LoadCaches();
    EXPECT_STREQ(reinterpret_cast<char*>(CounterTable) + C::Off::CR_Numero, "RG0010");
    char number[C::Len::CR_Numero] = {};
    EXPECT_EQ(GetCounterDefaultNumber(number, 0, 0), 1);
    EXPECT_STREQ(number, "RG0010");
    long no = 0;
    for (const char* piece : {"RG0010", "RG0020"}) {
        CIAL::CFCREGLEMENT r(&Cial());
        r.SetRG_No(++no);
        r.SetRG_Type(0);
        r.SetRG_Piece(piece);
        ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, r.FILE_NUMBER, r.GetImage()), 0);
    }
    number[0] = 0;
    EXPECT_EQ(GetCounterDefaultNumber(number, 0, 1), 1);
    EXPECT_STREQ(number, "RG0021");
    EXPECT_EQ(Stored(C::VRAC_NUMBER, C::Off::CR_Numero), "RG0022");
    // A number given is kept.
    std::strcpy(number, "MANUEL");
    EXPECT_EQ(GetCounterDefaultNumber(number, 1, 0), 1);
    EXPECT_STREQ(number, "MANUEL");
}

TEST(DocPieceTexts, EachTypeBindsItsParametersToItsText)
{
    struct {
        short domain, type, origin;
        unsigned short text;
        const char* binds;
    } cases[] = {
        {0, 1, 0, 18798, "DO_Type DO_Souche DO_Domaine DO_Souche DO_Type DO_Piece DO_Domaine DO_Piece"},
        {0, 3, 0, 18798,
         "DO_Type DO_Souche DO_Type DO_Domaine DO_Souche DO_Type DL_TypePL DO_Type DO_Piece DO_Domaine "
         "DO_Type "
         "DO_Piece DO_Type DL_TypePL DO_Piece"},
        {0, 6, 1, 18801,
         "DO_Type1 DO_Souche DO_Provenance DO_Type2 DO_Souche DO_Provenance DO_Type1 DO_Type2 DO_Piece"},
        {0, 8, 0, 18802, "DO_Type"},
        {2, 20, 0, 18803, "DO_Type DO_Souche DO_Type DO_Piece"},
    };
    for (const auto& c : cases) {
        const SQLQUERYSPEC q = DocPieceQuery(c.domain, c.type, 0, c.origin, "P1");
        EXPECT_EQ(q.textId, c.text);
        EXPECT_EQ(tradebiztest::BoundNames(q), c.binds) << c.type;
    }
    const SQLQUERYSPEC bc = DocPieceQuery(0, 12, 3, 0, "P1");
    EXPECT_EQ(bc.tags, std::vector<std::string>{"tagBC"});
    const SQLQUERYSPEC pl = DocPieceQuery(0, 2, 0, 0, "P1");
    EXPECT_EQ(pl.tags, std::vector<std::string>{"tagBL"});
    EXPECT_EQ(pl.params[2].name, "DL_TypePL");
    EXPECT_EQ(pl.params[2].number, 0);
    EXPECT_EQ(DocPieceQuery(1, 15, 0, 0, "P1").params[2].number, 2);
}

} // namespace
