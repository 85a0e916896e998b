// Pending orders: the header's fields, its unique piece number and customer,
// the lines' header, item and range elements, and that a refusal leaves
// the files as they were.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_cdeattentete_indexes.h"
#include "cial/f_cdeattligne_indexes.h"
#include "cialrules/f_cdeattenteteappl.h"
#include "cialrules/f_cdeattligneappl.h"
#include "cpta/f_comptet.h"
#include "refusal_check.h"
#include "rules_test_util.h"

using namespace rulestest;

namespace {

using H = CFCDEATTENTETEAPPL;
using L = CFCDEATTLIGNEAPPL;

class PendingOrders : public NEWCIALBASE {
protected:
    void Fill(H& h, const char* piece, const char* customer = "")
    {
        h.SetCE_Piece(piece);
        h.SetCT_Num(customer);
        h.SetCE_Date(Date(2026, 12, 17));
        h.SetN_Reglement(1);
        h.SetN_Expedition(1);
    }
    RAISED WriteHeader(const char* piece, const char* customer = "")
    {
        H h(&db);
        Fill(h, piece, customer);
        return RaisedBy([&] { h.Write(); });
    }
    RAISED WriteLine(const char* piece, const char* item, long ag1 = 0, long ag2 = 0)
    {
        L l(&db);
        l.SetCE_Piece(piece);
        l.SetAR_Ref(item);
        l.SetAG_No1(ag1);
        l.SetAG_No2(ag2);
        return RaisedBy([&] { l.Write(); });
    }
    void ReadHeader(H& h, const char* piece)
    {
        dynamic_cast<CIAL::CICE_PIECETIERS&>(db.GetIndex(CIAL::CICE_PIECETIERS::INDEX_NUMBER))
            .ReadEqGreater(h, piece, "", 0);
    }
    void ReadLine(L& l, const char* piece)
    {
        dynamic_cast<CIAL::CICL_PIECE&>(db.GetIndex(CIAL::CICL_PIECE::INDEX_NUMBER))
            .ReadEqGreater(l, piece, 0);
    }
    void AddItem(const char* ref, short range1, short range2)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Gamme1(range1);
        a.SetAR_Gamme2(range2);
        a.Write();
    }
    long AddRangeElement(const char* ref, short type)
    {
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref(ref);
        g.SetAG_Type(type);
        g.Write();
        return g.GetAG_No();
    }
    FILESNAPSHOT Snapshot()
    {
        return FILESNAPSHOT(db, {CIAL::CICE_PIECETIERS::INDEX_NUMBER, CIAL::CICL_PIECE::INDEX_NUMBER});
    }
};

TEST_F(PendingOrders, AHeaderNeedsItsDateTermsAndShippingAndAPieceNumberOfItsOwn)
{
    struct CASE {
        const char* what;
        std::function<void(H&)> set;
        unsigned short field;
    } const cases[] = {
        {"no date", [](H& h) { h.SetCE_Date(0); }, H::Id::CE_Date},
        {"no terms", [](H& h) { static_cast<char*>(h.GetImage())[H::Off::N_Reglement] = 0; },
         H::Id::N_Reglement},
        {"no shipping", [](H& h) { static_cast<char*>(h.GetImage())[H::Off::N_Expedition] = 0; },
         H::Id::N_Expedition},
    };
    ASSERT_EQ(WriteHeader("CDE1", "CLIENT1").code, 0);
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        H h(&db);
        Fill(h, "CDE2");
        c.set(h);
        RAISED raised = RaisedBy([&] { h.Write(); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what << ": " << raised.code << " " << raised.field;
        EXPECT_EQ(raised.text, "") << c.what;
    }
    RAISED same = WriteHeader("CDE1", "CLIENT2");
    EXPECT_TRUE(RefusedOn(same, H::Id::CE_Piece)) << "another customer, the same piece";
    files.ExpectUnchanged("refused headers");
    EXPECT_EQ(WriteHeader("CDE", "CLIENT9").code, 0) << "a number CDE1 only begins with";
}

TEST_F(PendingOrders, APieceNumberAndCustomerAreFixedOnceWritten)
{
    ASSERT_EQ(WriteHeader("CDE1", "CLIENT1").code, 0);
    H h(&db);
    ReadHeader(h, "CDE1");
    h.SetCE_Commentaire("Livrer le matin");
    h.Update();
    FILESNAPSHOT files = Snapshot();
    h.SetCE_Piece("CDE2");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { h.Update(); }), H::Id::CE_Piece));
    h.SetCE_Piece("CDE1");
    h.SetCT_Num("CLIENT2");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { h.Update(); }), H::Id::CT_Num));
    files.ExpectUnchanged("rewritten identity");
}

TEST_F(PendingOrders, AHeaderWithLinesStaysUntilTheLinesAreGone)
{
    AddItem("CAFE", 0, 0);
    ASSERT_EQ(WriteHeader("CDE1").code, 0);
    ASSERT_EQ(WriteHeader("CDE2").code, 0);
    ASSERT_EQ(WriteLine("CDE1", "CAFE").code, 0);
    H h(&db);
    ReadHeader(h, "CDE1");
    h.SetCE_Piece("CDE2"); // edited since the read: the stored header counts
    FILESNAPSHOT files = Snapshot();
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { h.Delete(); }), H::Id::CE_Piece));
    files.ExpectUnchanged("header with a line");
    L l(&db);
    ReadLine(l, "CDE1");
    l.Delete();
    H again(&db);
    ReadHeader(again, "CDE1");
    again.Delete();
    EXPECT_EQ(db.GetFile(H::FILE_NUMBER).GetNbElem(), 1u);
}

TEST_F(PendingOrders, ALineNeedsItsHeaderItsItemAndRangeElementsOfThatItem)
{
    AddItem("CAFE", 0, 0);
    AddItem("PULL", 1, 2);
    AddItem("BOL", 1, 0);
    const long pullColour = AddRangeElement("PULL", 0);
    const long pullSize = AddRangeElement("PULL", 1);
    const long bolColour = AddRangeElement("BOL", 0);
    ASSERT_EQ(WriteHeader("CDE1").code, 0);
    struct CASE {
        const char* what;
        const char* piece;
        const char* item;
        long ag1, ag2;
        short code;
        unsigned short field;
        const char* argument;
    } const cases[] = {
        {"no header", "CDE9", "CAFE", 0, 0, GXCore::VXERR_COHER, L::Id::CE_Piece, nullptr},
        {"missing item", "CDE1", "THE", 0, 0, 2853, 0, "THE"},
        {"range without item", "CDE1", "", pullColour, 0, GXCore::VXERR_COHER, L::Id::AG_No1, nullptr},
        {"first range missing", "CDE1", "PULL", 0, pullSize, 2447, 0, "PULL"},
        {"second range missing", "CDE1", "PULL", pullColour, 0, 2447, 0, "PULL"},
        {"another item's element", "CDE1", "PULL", bolColour, pullSize, 2447, 0, "PULL"},
        {"element of the other range", "CDE1", "PULL", pullSize, pullColour, 2447, 0, "PULL"},
        {"range of an item without", "CDE1", "CAFE", pullColour, 0, 2447, 0, "CAFE"},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        RAISED raised = WriteLine(c.piece, c.item, c.ag1, c.ag2);
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_EQ(raised.field, c.field) << c.what;
        if (c.argument) {
            EXPECT_NE(raised.text.find(c.argument), std::string::npos) << raised.text;
        }
    }
    files.ExpectUnchanged("refused lines");
    EXPECT_EQ(WriteLine("CDE1", "PULL", pullColour, pullSize).code, 0);
    EXPECT_EQ(WriteLine("CDE1", "BOL", bolColour).code, 0);
    EXPECT_EQ(WriteLine("CDE1", "").code, 0) << "a line without item";
}

TEST_F(PendingOrders, ALineKeepsItsPieceItemAndRangesAndItsHeader)
{
    AddItem("CAFE", 0, 0);
    AddItem("THE", 0, 0);
    ASSERT_EQ(WriteHeader("CDE1").code, 0);
    ASSERT_EQ(WriteHeader("CDE2").code, 0);
    ASSERT_EQ(WriteLine("CDE1", "CAFE").code, 0);
    struct CASE {
        std::function<void(L&)> set;
        unsigned short field;
    } const cases[] = {
        {[](L& l) { l.SetCE_Piece("CDE2"); }, L::Id::CE_Piece},
        {[](L& l) { l.SetAR_Ref("THE"); }, L::Id::AR_Ref},
        {[](L& l) { l.SetAG_No1(1); }, L::Id::AG_No1},
        {[](L& l) { l.SetAG_No2(1); }, L::Id::AG_No2},
    };
    FILESNAPSHOT files = Snapshot();
    for (const CASE& c : cases) {
        L l(&db);
        ReadLine(l, "CDE1");
        c.set(l);
        EXPECT_TRUE(RefusedOn(RaisedBy([&] { l.Update(); }), c.field)) << c.field;
    }
    files.ExpectUnchanged("rewritten lines");
    L l(&db);
    ReadLine(l, "CDE1");
    l.SetCL_Qte(3);
    l.Update();
    CIAL::CFCDEATTENTETE gone(&db);
    dynamic_cast<CIAL::CICE_PIECETIERS&>(db.GetIndex(CIAL::CICE_PIECETIERS::INDEX_NUMBER))
        .ReadEqGreater(gone, "CDE1", "", 0);
    gone.Delete(); // no rules: the line is left without its header
    l.SetCL_Qte(4);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { l.Update(); }), L::Id::CE_Piece));
    l.Delete(); // a delete refuses nothing
    EXPECT_EQ(db.GetFile(L::FILE_NUMBER).GetNbElem(), 0u);
}

class PendingOrdersLinked : public WITHCPTA<PendingOrders> {
protected:
    void SetUp() override
    {
        PendingOrders::SetUp();
        CreateCpta();
        AddThirdParty("CLIENT1", 0);
        AddThirdParty("FOURN1", 1);
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(PendingOrdersLinked, TheCustomerIsACustomerAccountOfTheLinkedBase)
{
    FILESNAPSHOT files = Snapshot();
    for (const char* account : {"CLIENT9", "FOURN1"}) {
        RAISED raised = WriteHeader("CDE1", account);
        EXPECT_EQ(raised.code, 2811) << account;
        EXPECT_NE(raised.text.find(account), std::string::npos) << raised.text;
    }
    files.ExpectUnchanged("unknown customers");
    EXPECT_EQ(WriteHeader("CDE1", "CLIENT1").code, 0);
    EXPECT_EQ(WriteHeader("CDE2").code, 0) << "no customer";
    db.DetachCptaBase();
    EXPECT_EQ(WriteHeader("CDE3", "CLIENT9").code, 0) << "no accounting base linked";
}

TEST_F(PendingOrders, SettersRefuseWithTheFieldTextAndKeepTheValue)
{
    H h(&db);
    Fill(h, "CDE1");
    L l(&db);
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
    } const cases[] = {
        {"origin 2", [&] { h.SetCE_Provenance(2); }, H::Id::CE_Provenance},
        {"complete 2", [&] { h.SetCE_Complet(2); }, H::Id::CE_Complet},
        {"date 30 February", [&] { h.SetCE_Date(Date(2026, 2, 30)); }, H::Id::CE_Date},
        {"currency 33", [&] { h.SetN_Devise(33); }, H::Id::N_Devise},
        {"terms 0", [&] { h.SetN_Reglement(0); }, H::Id::N_Reglement},
        {"terms 31", [&] { h.SetN_Reglement(31); }, H::Id::N_Reglement},
        {"shipping 51", [&] { h.SetN_Expedition(51); }, H::Id::N_Expedition},
        {"delivery 30 February", [&] { h.SetCE_DateLivr(Date(2026, 2, 30)); }, H::Id::CE_DateLivr},
        {"item of 19 characters", [&] { l.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, L::Id::AR_Ref},
        {"lower-case item", [&] { l.SetAR_Ref("cafe"); }, L::Id::AR_Ref},
    };
    const std::string before(static_cast<const char*>(h.GetImage()), H::IMAGE_SIZE);
    for (const CASE& c : cases) {
        RAISED raised = RaisedBy(c.set);
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what;
        EXPECT_EQ(raised.text, FieldText()) << c.what;
    }
    EXPECT_EQ(std::string(static_cast<const char*>(h.GetImage()), H::IMAGE_SIZE), before);
    EXPECT_STREQ(l.GetAR_Ref(), "");
    h.SetCE_Date(0); // accepted here, refused by the write
    h.SetN_Devise(32);
    h.SetN_Expedition(50);
    h.SetCE_DateLivr(0);
}

} // namespace
