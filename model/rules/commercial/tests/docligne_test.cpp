// Document lines: the header they need and agree with, the item and its
// range entries on insert, the references, and a rewrite that keeps the
// document and the item.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_artgamme.h"
#include "cial/f_article.h"
#include "cial/f_glossaire.h"
#include "cialrules/f_docligneappl.h"
#include "cialrules/rulesupport.h"
#include "doc_test_util.h"

using namespace doctest;
using namespace CialRules;

namespace {

using L = CFDOCLIGNEAPPL;

class DocLigne : public DOCBASE {
protected:
    long depot = 0;
    long seller = 0;
    long red = 0; // the first range's entry of GAMME
    void SetUp() override
    {
        DOCBASE::SetUp();
        depot = AddDepot("Principal");
        seller = AddRepresent("Vendeur", 1, 0);
        AddHeader(0, 1, "BC1");
        AddHeader(1, 12, "CF1", "FOUR1");
        AddHeader(2, 20, "ME1", std::to_string(depot).c_str());
        AddArticle("SIMPLE", 0);
        AddArticle("GAMME", 1);
        CIAL::CFARTGAMME g(&db);
        g.SetAR_Ref("GAMME");
        g.SetAG_Type(0);
        g.SetEG_Enumere("Rouge");
        g.Write();
        red = g.GetAG_No();
    }
    void AddArticle(const char* ref, short gamme1)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Gamme1(gamme1);
        a.Write();
    }
    long AddGlossaire(short domaine, short docLigne)
    {
        CIAL::CFGLOSSAIRE g(&db);
        g.SetGL_Domaine(domaine);
        g.SetGL_DocLigne(docLigne);
        g.SetGL_Intitule("Texte");
        g.Write();
        return g.GetGL_No();
    }
    static void Fill(L& l, short domain, short type, const char* piece, const char* tiers)
    {
        l.SetDO_Domaine(domain);
        l.SetDO_Type(type);
        l.SetDO_Piece(piece);
        l.SetCT_Num(tiers);
        l.SetDO_Date(Date(2026, 3, 2));
    }
    RAISED Write(const std::function<void(L&)>& edit, short domain = 0, short type = 1,
                 const char* piece = "BC1", const char* tiers = "CLIENT1")
    {
        L l(&db);
        Fill(l, domain, type, piece, tiers);
        edit(l);
        return RaisedBy([&] { l.Write(); });
    }
};

TEST_F(DocLigne, ALineIsRefusedOnItsHeaderFieldsItemAndReferences)
{
    const long otherText = AddGlossaire(0, 1);
    const long notForLines = AddGlossaire(2, 0);
    struct CASE {
        const char* what;
        short domain, type;
        const char* piece;
        std::function<void(L&)> edit;
        REFUSED refused;
    };
    const unsigned short C = static_cast<unsigned short>(0);
    const CASE cases[] = {
        {"no header", 0, 1, "BC9", [](L&) {}, {2476, C, "BC9"}},
        {"another domain than the header's",
         1,
         1,
         "BC1",
         [](L&) {},
         {GXCore::VXERR_COHER, L::Id::DO_Domaine, nullptr}},
        {"no third party",
         0,
         1,
         "BC1",
         [](L& l) { l.SetCT_Num(""); },
         {GXCore::VXERR_COHER, L::Id::CT_Num, nullptr}},
        {"another date",
         0,
         1,
         "BC1",
         [](L& l) { l.SetDO_Date(Date(2026, 3, 3)); },
         {GXCore::VXERR_COHER, L::Id::DO_Date, nullptr}},
        {"31 April order",
         0,
         1,
         "BC1",
         [](L& l) { l.CIAL::CFDOCLIGNE::SetDL_DateBC(Date(2026, 4, 31)); },
         {GXCore::VXERR_COHER, L::Id::DL_DateBC, nullptr}},
        {"a stock line of another depot",
         2,
         20,
         "ME1",
         [&](L& l) { l.SetDE_No(depot + 1); },
         {GXCore::VXERR_COHER, L::Id::DE_No, nullptr}},
        {"a purchase line with a representative",
         1,
         12,
         "CF1",
         [&](L& l) { l.SetRE_No(seller); },
         {GXCore::VXERR_COHER, L::Id::RE_No, nullptr}},
        {"a missing depot", 0, 1, "BC1", [&](L& l) { l.SetDE_No(depot + 1); }, {CIALMSG_NODEPOT, C, nullptr}},
        {"a missing representative", 0, 1, "BC1", [&](L& l) { l.SetRE_No(seller + 1); }, {2427, C, nullptr}},
        {"a text of another domain", 0, 1, "BC1", [&](L& l) { l.SetGL_No(otherText); }, {2818, C, nullptr}},
        {"a text not for lines", 0, 1, "BC1", [&](L& l) { l.SetGL_No(notForLines); }, {2818, C, nullptr}},
        {"no item but a second range entry",
         0,
         1,
         "BC1",
         [](L& l) { l.SetAG_No2(5); },
         {GXCore::VXERR_COHER, L::Id::AG_No1, nullptr}},
        {"a missing item",
         0,
         1,
         "BC1",
         [](L& l) { l.SetAR_Ref("ABSENT"); },
         {CIALMSG_NOARTICLE, C, "ABSENT"}},
        {"an item of a first range without its entry",
         0,
         1,
         "BC1",
         [](L& l) { l.SetAR_Ref("GAMME"); },
         {2447, C, "GAMME"}},
        {"another item's entry",
         0,
         1,
         "BC1",
         [&](L& l) {
             l.SetAR_Ref("SIMPLE");
             l.SetAG_No1(red);
         },
         {2447, C, "SIMPLE"}},
        {"an entry of the wrong range",
         0,
         1,
         "BC1",
         [&](L& l) {
             l.SetAR_Ref("GAMME");
             l.SetAG_No1(red);
             l.SetAG_No2(red);
         },
         {2447, C, "GAMME"}},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(IsRefusal(Write(c.edit, c.domain, c.type, c.piece, c.domain == 1 ? "FOUR1" : "CLIENT1"),
                              c.refused))
            << c.what;
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);

    const long text = AddGlossaire(2, 1);
    EXPECT_EQ(Write([](L&) {}).code, 0);
    EXPECT_EQ(Write([&](L& l) {
                  l.SetAR_Ref("GAMME");
                  l.SetAG_No1(red);
                  l.SetGL_No(text);
                  l.SetRE_No(seller);
                  l.SetDE_No(depot);
              }).code,
              0);
    EXPECT_EQ(Write([&](L& l) { l.SetDE_No(depot); }, 2, 20, "ME1", std::to_string(depot).c_str()).code, 0);
    EXPECT_EQ(Count(L::FILE_NUMBER), 3u);
}

TEST_F(DocLigne, ARewriteKeepsTheDocumentAndTheItem)
{
    ASSERT_EQ(Write([](L& l) { l.SetAR_Ref("SIMPLE"); }).code, 0);
    auto stored = [&] {
        auto l = std::make_unique<L>(&db);
        l->First(l->GetIndex(0));
        return l;
    };
    struct CASE {
        const char* what;
        std::function<void(L&)> edit;
        unsigned short field;
    };
    const CASE cases[] = {
        {"another item", [](L& l) { l.SetAR_Ref("GAMME"); }, L::Id::AR_Ref},
        {"another document", [](L& l) { l.SetDO_Piece("BC2"); }, L::Id::DO_Piece},
        {"another type", [](L& l) { l.SetDO_Type(2); }, L::Id::DO_Type},
        {"another third party", [](L& l) { l.SetCT_Num("CLIENT2"); }, L::Id::CT_Num},
        {"a range entry", [&](L& l) { l.SetAG_No1(red); }, L::Id::AG_No1},
    };
    for (const CASE& c : cases) {
        auto l = stored();
        c.edit(*l);
        EXPECT_TRUE(IsRefusal(RaisedBy([&] { l->Update(); }), {GXCore::VXERR_COHER, c.field, nullptr}))
            << c.what;
        EXPECT_STREQ(stored()->GetAR_Ref(), "SIMPLE") << c.what;
    }
    // The item is not looked at again, though it is gone now.
    CIAL::CFARTICLE gone(&db);
    ASSERT_EQ(db.ReadArticle("SIMPLE", &gone), 1);
    gone.Delete();
    auto l = stored();
    l->SetDL_Qte(4);
    l->Update();
    EXPECT_EQ(stored()->GetDL_Qte(), 4);
    // A line goes even when its header has gone before it.
    CIAL::CFDOCENTETE header(&db);
    ASSERT_EQ(db.ReadDocEntete(1, "BC1", &header), 1);
    header.Delete();
    stored()->Delete();
    EXPECT_EQ(Count(L::FILE_NUMBER), 0u);
}

TEST_F(DocLigne, SettersRefuseWithTheTableText)
{
    struct CASE {
        const char* what;
        std::function<void(L&)> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"type 10", [](L& l) { l.SetDO_Type(10); }, L::Id::DO_Type},
        {"domain 4", [](L& l) { l.SetDO_Domaine(4); }, L::Id::DO_Domaine},
        {"a reference with a star", [](L& l) { l.SetAR_Ref("A*B"); }, L::Id::AR_Ref},
        {"a 19-character reference", [](L& l) { l.SetAR_Ref("ABCDEFGHIJKLMNOPQRS"); }, L::Id::AR_Ref},
        {"a lower-case order number", [](L& l) { l.SetDL_PieceBC("bc1"); }, L::Id::DL_PieceBC},
        {"reference number 0", [](L& l) { l.SetDL_NoRef(0); }, L::Id::DL_NoRef},
        {"stock movement 5", [](L& l) { l.SetDL_MvtStock(5); }, L::Id::DL_MvtStock},
        {"30 February", [](L& l) { l.SetDL_DatePL(Date(2026, 2, 30)); }, L::Id::DL_DatePL},
    };
    const std::string text = CialText(GXCore::VXERR_COHER);
    for (const CASE& c : cases) {
        L l(&db);
        l.SetAR_Ref("A-1/B");
        RAISED r = RaisedBy([&] { c.set(l); });
        EXPECT_TRUE(RefusedOn(r, c.field)) << c.what << ": " << r.code << " " << r.field;
        EXPECT_EQ(r.text, text) << c.what;
        EXPECT_STREQ(l.GetAR_Ref(), "A-1/B") << c.what;
    }
}

} // namespace
