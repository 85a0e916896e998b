// Allocations of payments to due dates: both ends, the agreeing kinds, the
// document's payer and account, and a link that never moves.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "cial/f_creglement.h"
#include "cial/f_reglech_indexes.h"
#include "cialrules/f_reglechappl.h"
#include "cialrules/rulesupport.h"
#include "doc_test_util.h"

using namespace doctest;
using namespace CialRules;

namespace {

using A = CFREGLECHAPPL;
const unsigned short PAYEUR = CIAL::CFCREGLEMENT::Id::CT_NumPayeur; // 5890
const unsigned short COMPTE = CIAL::CFCREGLEMENT::Id::CG_Num;       // 5906

class RegLech : public DOCBASE {
protected:
    long dueDate = 0, deposit = 0, orphanDue = 0;
    long customer = 0, supplierKind1 = 0, otherPayer = 0, otherAccount = 0;
    void SetUp() override
    {
        DOCBASE::SetUp();
        CIAL::CFDOCENTETE h(&db);
        FillHeader(h, 0, 6, "FA1", "CLIENT1");
        h.SetCT_NumPayeur("CLIENT1");
        h.SetCG_Num("411000");
        h.Write();
        dueDate = AddDue(0, 6, "FA1", 1);
        deposit = AddDue(0, 6, "FA1", 0);
        orphanDue = AddDue(-1, 0, "AC1", 1);
        customer = AddPayment(0, "CLIENT1", "411000");
        supplierKind1 = AddPayment(1, "CLIENT1", "411000");
        otherPayer = AddPayment(0, "CLIENT2", "411000");
        otherAccount = AddPayment(0, "CLIENT1", "411100");
    }
    RAISED Write(long rgNo, long drNo, short kind, const char* piece = "FA1", short domain = 0)
    {
        A a(&db);
        a.SetRG_No(rgNo);
        a.SetDR_No(drNo);
        a.SetRG_TypeReg(kind);
        a.SetDO_Domaine(domain);
        a.SetDO_Type(6);
        a.SetDO_Piece(piece);
        a.SetRC_Montant(25);
        return RaisedBy([&] { a.Write(); });
    }
};

TEST_F(RegLech, ALinkNeedsBothEndsOfAgreeingKindsAndTheDocumentsPayer)
{
    const short E = GXCore::VXERR_COHER;
    struct CASE {
        const char* what;
        std::function<RAISED()> write;
        REFUSED refused;
    };
    const CASE cases[] = {
        {"no payment, no due date either", [&] { return Write(999, 999, 0); }, {E, A::Id::RG_No, nullptr}},
        {"a kind other than the payment's",
         [&] { return Write(customer, dueDate, 1); },
         {E, A::Id::RG_TypeReg, nullptr}},
        {"kind 2", [&] { return Write(customer, dueDate, 2); }, {E, A::Id::RG_TypeReg, nullptr}},
        {"no due date", [&] { return Write(customer, 999, 0); }, {E, A::Id::DR_No, nullptr}},
        {"no document", [&] { return Write(customer, dueDate, 0, "FA9"); }, {2476, 0, "FA9"}},
        {"another payer", [&] { return Write(otherPayer, dueDate, 0); }, {E, PAYEUR, nullptr}},
        {"another account", [&] { return Write(otherAccount, dueDate, 0); }, {E, COMPTE, nullptr}},
        {"a deposit without document",
         [&] { return Write(customer, deposit, 0, ""); },
         {E, A::Id::RG_TypeReg, nullptr}},
        {"kind 0 to a deposit", [&] { return Write(customer, deposit, 0); }, {E, A::Id::RG_TypeReg, nullptr}},
        {"kind 1 to a due date",
         [&] { return Write(supplierKind1, dueDate, 1); },
         {E, A::Id::RG_TypeReg, nullptr}},
    };
    for (const CASE& c : cases) EXPECT_TRUE(IsRefusal(c.write(), c.refused)) << c.what;
    EXPECT_EQ(Count(A::FILE_NUMBER), 0u);

    EXPECT_EQ(Write(customer, dueDate, 0).code, 0);
    EXPECT_EQ(Write(supplierKind1, deposit, 1).code, 0);
    EXPECT_EQ(Write(customer, orphanDue, 0, "", -1).code, 0);
    EXPECT_EQ(Count(A::FILE_NUMBER), 3u);
}

TEST_F(RegLech, ARewriteMayChangeTheAmountOnly)
{
    ASSERT_EQ(Write(customer, dueDate, 0).code, 0);
    auto stored = [&] {
        auto a = std::make_unique<A>(&db);
        dynamic_cast<CIAL::CIRC_DRNO&>(db.GetIndex(CIAL::CIRC_DRNO::INDEX_NUMBER))
            .ReadEqual(*a, dueDate, customer);
        return a;
    };
    struct CASE {
        const char* what;
        std::function<void(A&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"another due date", [&](A& a) { a.SetDR_No(deposit); }, A::Id::DR_No},
        {"another payment", [&](A& a) { a.SetRG_No(otherPayer); }, A::Id::RG_No},
        {"another domain", [](A& a) { a.SetDO_Domaine(1); }, A::Id::DO_Domaine},
        {"another type", [](A& a) { a.SetDO_Type(7); }, A::Id::DO_Type},
        {"another document", [](A& a) { a.SetDO_Piece("FA2"); }, A::Id::DO_Piece},
    };
    for (const CASE& c : cases) {
        auto a = stored();
        c.edit(*a);
        EXPECT_TRUE(IsRefusal(RaisedBy([&] { a->Update(); }), {GXCore::VXERR_COHER, c.field, nullptr}))
            << c.what;
    }
    auto a = stored();
    a->SetRC_Montant(75);
    a->Update();
    EXPECT_EQ(stored()->GetRC_Montant(), 75);
    stored()->Delete();
    EXPECT_EQ(Count(A::FILE_NUMBER), 0u);
}

TEST_F(RegLech, SettersOfTheDocumentAndTheKind)
{
    A a(&db);
    const std::string text = CialText(GXCore::VXERR_COHER);
    for (short t : {10, 9, 19, 20, 29, 31, 47, -2}) {
        RAISED r = RaisedBy([&] { a.SetDO_Type(t); });
        EXPECT_TRUE(RefusedOn(r, A::Id::DO_Type)) << t;
        EXPECT_EQ(r.text, text) << t;
    }
    for (short t : {-1, 11, 30, 46}) a.SetDO_Type(t);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { a.SetDO_Domaine(4); }), A::Id::DO_Domaine));
    a.SetDO_Domaine(-1);
    RAISED kind = RaisedBy([&] { a.SetRG_TypeReg(8); });
    EXPECT_TRUE(RefusedOn(kind, A::Id::RG_TypeReg));
    EXPECT_EQ(kind.text, ""); // a field error, without text
    a.SetRG_TypeReg(2);
    EXPECT_EQ(a.GetRG_TypeReg(), 2);
    EXPECT_EQ(a.GetDO_Type(), 46);
}

} // namespace
