// Lot and serial-number records: the item's tracking kind, the depot and
// the document lines they stand for, their frozen key fields, and entry
// lots deleted only while untouched.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_docligne.h"
#include "cialrules/f_lotfifoappl.h"
#include "cialrules/f_lotserieappl.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

class Lots : public NEWCIALBASE {
protected:
    long depot = 0;
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        CIAL::CFDEPOT d(&db);
        d.SetDE_Intitule("Principal");
        d.Write();
        depot = d.GetDE_No();
        AddItem("FIFO", 3, 0);
        AddItem("SERIE", 1, 0);
        AddItem("STOCK", 2, 0);
        AddItem("GAMME", 4, 1);
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref("GAMME");
        g.SetEG_Enumere("Rouge");
        g.SetAG_Type(0);
        g.Write();
        red = g.GetAG_No();
    }
    long red = 0;
    void AddItem(const char* ref, short tracking, short range1)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_SuiviStock(tracking);
        a.SetAR_Gamme1(range1);
        a.Write();
    }
    long AddLine(const char* ref, short movement, long range1 = 0)
    {
        CIAL::CFDOCLIGNE l(&db);
        l.SetAR_Ref(ref);
        l.SetDE_No(depot);
        l.SetDL_MvtStock(movement);
        l.SetAG_No1(range1);
        l.Write();
        return l.GetDL_No();
    }
    void Fifo(CFLOTFIFOAPPL& r, const char* ref, long in, long out, short movement, long range1 = 0)
    {
        r.SetAR_Ref(ref);
        r.SetDE_No(depot);
        r.SetDL_NoIn(in);
        r.SetDL_NoOut(out);
        r.SetLF_MvtStock(movement);
        r.SetAG_No1(range1);
        r.SetLF_Qte(10);
        r.SetLF_QteRestant(10);
    }
    void Serial(CFLOTSERIEAPPL& r, const char* ref, long in, long out, short movement)
    {
        r.SetAR_Ref(ref);
        r.SetLS_NoSerie("S001");
        r.SetDE_No(depot);
        r.SetDL_NoIn(in);
        r.SetDL_NoOut(out);
        r.CIAL::CFLOTSERIE::SetLS_MvtStock(movement); // 0 too, past the setter
        r.SetLS_Qte(10);
        r.SetLS_QteRestant(10);
    }
};

TEST_F(Lots, AFifoLotAgreesWithItsItemDepotAndLines)
{
    const long in = AddLine("FIFO", 1);
    const long out = AddLine("FIFO", 3);
    const long inRed = AddLine("GAMME", 1, red);
    const long inStock = AddLine("STOCK", 1);
    using F = CFLOTFIFOAPPL;
    struct CASE {
        const char* what;
        std::function<void(F&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"no item", [&](F& r) { Fifo(r, "AUCUN", in, 0, 1); }, 2853, 0},
        {"serial item", [&](F& r) { Fifo(r, "SERIE", in, 0, 1); }, GXCore::VXERR_COHER, F::Id::AR_Ref},
        {"no depot",
         [&](F& r) {
             Fifo(r, "FIFO", in, 0, 1);
             r.SetDE_No(depot + 1);
         },
         2852, 0},
        {"no range value", [&](F& r) { Fifo(r, "GAMME", inRed, 0, 1); }, 2447, 0},
        {"range on an item without", [&](F& r) { Fifo(r, "FIFO", in, 0, 1, red); }, 2447, 0},
        {"no entry line", [&](F& r) { Fifo(r, "FIFO", 999, 0, 1); }, 2487, 0},
        {"exit kind 2", [&](F& r) { Fifo(r, "FIFO", in, out, 2); }, GXCore::VXERR_COHER, F::Id::LF_MvtStock},
        {"entry from an exit line", [&](F& r) { Fifo(r, "FIFO", out, 0, 1); }, GXCore::VXERR_COHER,
         F::Id::LF_MvtStock},
        {"another item's line", [&](F& r) { Fifo(r, "FIFO", inStock, 0, 1); }, GXCore::VXERR_COHER,
         F::Id::AR_Ref},
        {"no quantity",
         [&](F& r) {
             Fifo(r, "FIFO", in, 0, 1);
             r.SetLF_Qte(0);
         },
         GXCore::VXERR_COHER, F::Id::LF_Qte},
    };
    for (const CASE& c : cases) {
        F r(&db);
        c.set(r);
        RAISED raised = RaisedBy([&] { r.Write(); });
        EXPECT_EQ(raised.code, c.code) << c.what;
        EXPECT_EQ(raised.field, c.field) << c.what;
        if (c.code > 0) {
            EXPECT_FALSE(raised.text.empty()) << c.what;
        }
    }
    EXPECT_EQ(Count(F::FILE_NUMBER), 0u);
    F entry(&db), exit(&db), ranged(&db);
    Fifo(entry, "FIFO", in, 0, 1);
    entry.Write();
    Fifo(exit, "FIFO", in, out, 3);
    exit.Write();
    Fifo(ranged, "GAMME", inRed, 0, 1, red);
    ranged.Write();
    EXPECT_EQ(Count(F::FILE_NUMBER), 3u);
}

TEST_F(Lots, KeyFieldsStayAndAnEntryLotGoesOnlyWhileUntouched)
{
    const long in = AddLine("FIFO", 1);
    const long out = AddLine("FIFO", 3);
    CFLOTFIFOAPPL entry(&db);
    Fifo(entry, "FIFO", in, 0, 1);
    entry.Write();
    // An exit line may be filled in once, not changed.
    entry.SetDL_NoOut(out);
    EXPECT_EQ(RaisedBy([&] { entry.Update(); }).code, 0);
    entry.SetDL_NoOut(in);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { entry.Update(); }), CFLOTFIFOAPPL::Id::DL_NoOut));
    entry.SetDL_NoOut(out);
    entry.SetDE_No(depot + 1);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { entry.Update(); }), CFLOTFIFOAPPL::Id::DE_No));
    entry.SetDE_No(depot);
    entry.SetLF_QteRestant(9.5);
    entry.Update();
    entry.SetLF_QteRestant(10); // edited since: the stored 9.5 counts
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { entry.Delete(); }), CFLOTFIFOAPPL::Id::LF_QteRestant));
    EXPECT_EQ(Count(CFLOTFIFOAPPL::FILE_NUMBER), 1u);
    entry.SetLF_QteRestant(10);
    entry.Update();
    entry.Delete();
    EXPECT_EQ(Count(CFLOTFIFOAPPL::FILE_NUMBER), 0u);
}

TEST_F(Lots, ASerialLotAgreesWithItsItemAndLines)
{
    const long in = AddLine("SERIE", 1);
    const long out = AddLine("SERIE", 3);
    const long plain = AddLine("SERIE", 0);
    using S = CFLOTSERIEAPPL;
    struct CASE {
        const char* what;
        std::function<void(S&)> set;
        unsigned short field; // 0: accepted
    };
    const CASE cases[] = {
        {"FIFO item", [&](S& r) { Serial(r, "FIFO", in, 0, 1); }, S::Id::AR_Ref},
        {"exit record on an entry line", [&](S& r) { Serial(r, "SERIE", in, in, 3); }, S::Id::LS_MvtStock},
        {"no movement against a moving line", [&](S& r) { Serial(r, "SERIE", in, out, 0); },
         S::Id::LS_MvtStock},
        {"entry of kind 2", [&](S& r) { Serial(r, "SERIE", in, 0, 2); }, S::Id::LS_MvtStock},
        {"kind 2 against an exit line", [&](S& r) { Serial(r, "SERIE", in, out, 2); }, 0},
        {"kind 3 against an exit line", [&](S& r) { Serial(r, "SERIE", in, out, 3); }, 0},
        {"entry", [&](S& r) { Serial(r, "SERIE", in, 0, 1); }, 0},
        {"the same serial number again", [&](S& r) { Serial(r, "SERIE", in, 0, 1); }, 0},
        {"exit line without movement", [&](S& r) { Serial(r, "SERIE", in, plain, 0); }, 0},
    };
    unsigned long written = 0;
    for (const CASE& c : cases) {
        S r(&db);
        c.set(r);
        RAISED raised = RaisedBy([&] { r.Write(); });
        if (c.field == 0) {
            EXPECT_EQ(raised.code, 0) << c.what;
            ++written;
        } else {
            EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what << ": " << raised.code << " " << raised.field;
        }
    }
    EXPECT_EQ(Count(S::FILE_NUMBER), written);

    S reserved(&db);
    Serial(reserved, "SERIE", in, 0, 1);
    reserved.SetLS_QteRes(1);
    reserved.Write();
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { reserved.Delete(); }), S::Id::LS_QteRestant));
    EXPECT_EQ(Count(S::FILE_NUMBER), written + 1);
}

TEST_F(Lots, SettersRefuseOutOfRangeValues)
{
    CFLOTFIFOAPPL f(&db);
    CFLOTSERIEAPPL s(&db);
    RAISED ref = RaisedBy([&] { f.SetAR_Ref("a1"); });
    EXPECT_TRUE(RefusedOn(ref, CFLOTFIFOAPPL::Id::AR_Ref));
    EXPECT_FALSE(ref.text.empty());
    RAISED kind = RaisedBy([&] { f.SetLF_MvtStock(5); });
    EXPECT_TRUE(RefusedOn(kind, CFLOTFIFOAPPL::Id::LF_MvtStock));
    EXPECT_TRUE(kind.text.empty());
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { f.SetLF_LotEpuise(2); }), CFLOTFIFOAPPL::Id::LF_LotEpuise));
    EXPECT_TRUE(
        RefusedOn(RaisedBy([&] { s.SetLS_NoSerie("1234567890123456789"); }), CFLOTSERIEAPPL::Id::LS_NoSerie));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { s.SetLS_MvtStock(0); }), CFLOTSERIEAPPL::Id::LS_MvtStock));
    s.SetLS_NoSerie("LOT-2024/01");
    EXPECT_STREQ(s.GetLS_NoSerie(), "LOT-2024/01");
}

} // namespace
