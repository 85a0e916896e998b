// Payment schedules: the header a line needs, the one way of giving its
// amount, the fields that tie it to its document, the due dates that
// allocations freeze, and the walks of a schedule and of allocations.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_docregl_indexes.h"
#include "cialrules/f_docreglappl.h"
#include "cialrules/rulesupport.h"
#include "doc_test_util.h"

using namespace doctest;
using namespace CialRules;

namespace {

using R = CFDOCREGLAPPL;

class DocRegl : public DOCBASE {
protected:
    void SetUp() override
    {
        DOCBASE::SetUp();
        AddHeader(0, 6, "FA1");
        AddHeader(0, 6, "FA2", "CLIENT1", 2); // in a currency
    }
    static void Fill(R& r, const char* piece, short kind)
    {
        r.SetDO_Domaine(0);
        r.SetDO_Type(6);
        r.SetDO_Piece(piece);
        r.SetDR_TypeRegl(kind);
        r.SetDR_Date(Date(2026, 4, 1));
        r.SetN_Reglement(1);
    }
    RAISED Write(const std::function<void(R&)>& edit, const char* piece = "FA1", short kind = 1)
    {
        R r(&db);
        Fill(r, piece, kind);
        edit(r);
        return RaisedBy([&] { r.Write(); });
    }
    // The stored due date of that number.
    std::unique_ptr<R> Stored(long drNo)
    {
        auto r = std::make_unique<R>(&db);
        dynamic_cast<CIAL::CIDR_NO&>(db.GetIndex(CIAL::CIDR_NO::INDEX_NUMBER)).ReadEqual(*r, drNo);
        return r;
    }
};

TEST_F(DocRegl, ALineGivesItsAmountOneWayOnAnExistingHeader)
{
    struct CASE {
        const char* what;
        const char* piece;
        short kind;
        std::function<void(R&)> edit;
        REFUSED refused;
    };
    const short E = GXCore::VXERR_COHER;
    const CASE cases[] = {
        {"no header", "FA9", 1, [](R&) {}, {2476, 0, "FA9"}},
        {"a balancing line with a share",
         "FA1",
         1,
         [](R& r) {
             r.SetDR_Equil(1);
             r.SetDR_Pourcent(50);
         },
         {E, R::Id::DR_Pourcent, nullptr}},
        {"a balancing deposit", "FA1", 0, [](R& r) { r.SetDR_Equil(1); }, {E, R::Id::DR_TypeRegl, nullptr}},
        {"a share and an amount",
         "FA1",
         1,
         [](R& r) {
             r.SetDR_Pourcent(50);
             r.SetDR_Montant(100);
         },
         {E, R::Id::DR_Montant, nullptr}},
        {"a currency amount in the base currency",
         "FA1",
         1,
         [](R& r) { r.SetDR_MontantDev(10); },
         {E, R::Id::DR_MontantDev, nullptr}},
        {"a deposit as a share",
         "FA1",
         0,
         [](R& r) { r.SetDR_Pourcent(30); },
         {E, R::Id::DR_Pourcent, nullptr}},
        {"no document: a deposit",
         "",
         0,
         [](R& r) { r.CIAL::CFDOCREGL::SetDO_Domaine(-1); },
         {E, R::Id::DR_TypeRegl, nullptr}},
        {"no document: no label",
         "X1",
         1,
         [](R& r) { r.CIAL::CFDOCREGL::SetDO_Domaine(-1); },
         {E, R::Id::DR_Libelle, nullptr}},
        {"no document: no number",
         "",
         1,
         [](R& r) {
             r.CIAL::CFDOCREGL::SetDO_Domaine(-1);
             r.SetDR_Libelle("Acompte");
         },
         {E, R::Id::DO_Piece, nullptr}},
    };
    for (const CASE& c : cases) EXPECT_TRUE(IsRefusal(Write(c.edit, c.piece, c.kind), c.refused)) << c.what;
    EXPECT_EQ(Count(R::FILE_NUMBER), 0u);

    EXPECT_EQ(Write([](R& r) { r.SetDR_Pourcent(50); }).code, 0);
    EXPECT_EQ(Write([](R& r) { r.SetDR_Montant(100); }, "FA1", 0).code, 0);
    EXPECT_EQ(Write([](R& r) { r.SetDR_Equil(1); }).code, 0);
    EXPECT_EQ(Write([](R& r) { r.SetDR_MontantDev(10); }, "FA2").code, 0);
    EXPECT_EQ(Write(
                  [](R& r) {
                      r.CIAL::CFDOCREGL::SetDO_Domaine(-1);
                      r.SetDR_Libelle("Acompte");
                  },
                  "SANSDOC")
                  .code,
              0);
    EXPECT_EQ(Count(R::FILE_NUMBER), 5u);
}

TEST_F(DocRegl, ADueDateWithAnAllocationIsFrozenADepositIsNot)
{
    const long due = AddDue(0, 6, "FA1", 1);
    const long deposit = AddDue(0, 6, "FA1", 0);
    const long free = AddDue(0, 6, "FA1", 1);
    AddLink(1, due, 0, 0, 6, "FA1");
    AddLink(2, deposit, 1, 0, 6, "FA1");

    auto r = Stored(due);
    r->SetDR_Montant(20);
    EXPECT_TRUE(IsRefusal(RaisedBy([&] { r->Update(); }), {GXCore::VXERR_COHER, R::Id::DR_No, nullptr}));
    r = Stored(due);
    EXPECT_TRUE(IsRefusal(RaisedBy([&] { r->Delete(); }), {GXCore::VXERR_COHER, R::Id::DR_No, nullptr}));
    EXPECT_EQ(Count(R::FILE_NUMBER), 3u);
    EXPECT_EQ(Stored(due)->GetDR_Montant(), 0);

    struct CASE {
        const char* what;
        std::function<void(R&)> edit;
        unsigned short field;
    };
    const CASE identity[] = {
        {"kind", [](R& r) { r.SetDR_TypeRegl(0); }, R::Id::DR_TypeRegl},
        {"balance", [](R& r) { r.SetDR_Equil(1); }, R::Id::DR_Equil},
        {"document", [](R& r) { r.SetDO_Piece("FA2"); }, R::Id::DO_Piece},
        {"type", [](R& r) { r.SetDO_Type(7); }, R::Id::DO_Type},
    };
    for (const CASE& c : identity) {
        auto s = Stored(free);
        c.edit(*s);
        EXPECT_TRUE(IsRefusal(RaisedBy([&] { s->Update(); }), {GXCore::VXERR_COHER, c.field, nullptr}))
            << c.what;
    }

    r = Stored(deposit);
    r->SetDR_Montant(30);
    r->Update();
    Stored(deposit)->Delete();
    Stored(free)->Delete();
    EXPECT_EQ(Count(R::FILE_NUMBER), 1u);
}

TEST_F(DocRegl, SettersRefuseStockDomainsAndTypes)
{
    struct CASE {
        const char* what;
        std::function<void(R&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"domain 2", [](R& r) { r.SetDO_Domaine(2); }, R::Id::DO_Domaine},
        {"domain 4", [](R& r) { r.SetDO_Domaine(4); }, R::Id::DO_Domaine},
        {"domain -1", [](R& r) { r.SetDO_Domaine(-1); }, R::Id::DO_Domaine},
        {"a stock type", [](R& r) { r.SetDO_Type(20); }, R::Id::DO_Type},
        {"type 10", [](R& r) { r.SetDO_Type(10); }, R::Id::DO_Type},
        {"kind 2", [](R& r) { r.SetDR_TypeRegl(2); }, R::Id::DR_TypeRegl},
        {"method 31", [](R& r) { r.SetN_Reglement(31); }, R::Id::N_Reglement},
        {"method 0", [](R& r) { r.SetN_Reglement(0); }, R::Id::N_Reglement},
        {"30 February", [](R& r) { r.SetDR_Date(Date(2026, 2, 30)); }, R::Id::DR_Date},
    };
    const std::string text = CialText(GXCore::VXERR_COHER);
    for (const CASE& c : cases) {
        R r(&db);
        RAISED raised = RaisedBy([&] { c.set(r); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what;
        EXPECT_EQ(raised.text, text) << c.what;
    }
    R r(&db);
    r.SetDO_Domaine(3);
    r.SetDO_Type(46);
    EXPECT_EQ(r.GetDO_Domaine(), 3);
}

TEST_F(DocRegl, TheScheduleWalkGivesOneKindOfOneDocumentInIndexOrder)
{
    AddHeader(0, 6, "FA10");
    auto add = [&](const char* piece, short kind, PACKEDDATE date) {
        CIAL::CFDOCREGL r(&db);
        r.SetDO_Domaine(0);
        r.SetDO_Type(6);
        r.SetDO_Piece(piece);
        r.SetDR_TypeRegl(kind);
        r.SetDR_Date(date);
        r.SetN_Reglement(1);
        r.Write();
        return r.GetDR_No();
    };
    const long may = add("FA1", 1, Date(2026, 5, 1));
    add("FA1", 0, Date(2026, 3, 1));
    const long april = add("FA1", 1, Date(2026, 4, 1));
    add("FA10", 1, Date(2026, 1, 1));
    add("FA2", 1, Date(2026, 1, 1));

    CIAL::CFDOCENTETE header(&db);
    ASSERT_EQ(db.ReadDocEntete(6, "FA1", &header), 1);
    CFDOCREGL_ITERATOR walk(header, 1);
    EXPECT_TRUE(walk.GetFI()); // before First
    std::vector<long> seen;
    for (int pass = 0; pass < 2; ++pass) {
        seen.clear();
        for (walk.First(); !walk.GetFI(); walk.Next()) seen.push_back(walk.GetCurrent().GetDR_No());
        EXPECT_EQ(seen, (std::vector<long>{april, may})) << "pass " << pass;
    }
    CIAL::CFDOCENTETE none(&db);
    FillHeader(none, 0, 6, "FA3", "CLIENT1");
    CFDOCREGL_ITERATOR empty(none, 1);
    empty.First();
    EXPECT_TRUE(empty.GetFI());
}

TEST_F(DocRegl, TheAllocationWalksFollowADueDateOrAPayment)
{
    AddLink(7, 3, 0);
    AddLink(7, 1, 0);
    AddLink(8, 1, 0);
    AddLink(9, 2, 0);
    auto walk = [&](long drNo, long rgNo) {
        std::vector<std::pair<long, long>> seen;
        CFREGLECH_ITERATOR it(db, drNo, rgNo);
        for (it.First(); !it.GetFI(); it.Next())
            seen.emplace_back(it.GetCurrent().GetDR_No(), it.GetCurrent().GetRG_No());
        return seen;
    };
    using P = std::vector<std::pair<long, long>>;
    EXPECT_EQ(walk(1, 0), (P{{1, 7}, {1, 8}}));
    EXPECT_EQ(walk(1, 9), (P{{1, 7}, {1, 8}})); // the due date's, whatever the payment
    EXPECT_EQ(walk(0, 7), (P{{1, 7}, {3, 7}}));
    EXPECT_EQ(walk(4, 0), P{});
    EXPECT_EQ(walk(0, 10), P{});
}

} // namespace
