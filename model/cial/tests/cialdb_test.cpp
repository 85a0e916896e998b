// A base of set 2000 through the generated classes: opened with an object per
// parameter record and index, items, document headers and lines written,
// read by their index classes, rewritten and deleted. The bases stay in
// cial_work/ for the base checker.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/database.h"
#include "cial/factory.h"
#include "cial/indexes.h"
#include "cial/records.h"
#include "cial_test_util.h"

using namespace CIAL;
using namespace cialtest;

namespace {

class CialDb : public CENGINE {
protected:
    CCIALFACTORY factory;
    CCIALDATABASE db{&factory};
    std::string path;

    void SetUp() override
    {
        CENGINE::SetUp();
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        path = WorkPath(std::string("db_") + t->name() + ".vdx");
        ASSERT_EQ(CreateBase(path), 0);
        tagPATHREF p = PathOf(path);
        db.Open(Module(), SET, &p, 1, nullptr);
    }
    void TearDown() override
    {
        if (db.IsOpen()) db.Close();
        CENGINE::TearDown();
    }
    template <class I> I& Index() { return dynamic_cast<I&>(db.GetIndex(I::INDEX_NUMBER)); }

    void WriteArticle(const char* ref, const char* design, const char* famille = "")
    {
        CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.SetAR_Design(design);
        a.SetFA_CodeFamille(famille);
        a.Write();
    }
};

std::vector<unsigned char> Bytes(const VodexObjet::CVXRECORD& r)
{
    auto p = static_cast<const unsigned char*>(r.GetImage());
    return {p, p + r.GetImageSize()};
}

} // namespace

TEST_F(CialDb, OpensWithAnObjectPerParameterRecordAndIndex)
{
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetNbFile(), 67);
    EXPECT_EQ(db.GetNbVrac(), 57);
    ASSERT_EQ(db.GetNbIndex(), 255);
    for (short n = 0; n < 255; ++n) EXPECT_EQ(db.GetIndex(n).GetIndexNum(), n);
    EXPECT_NE(dynamic_cast<CISA_ENUMERE*>(&db.GetIndex(0)), nullptr);
    EXPECT_NE(dynamic_cast<CIFA_CODE*>(&db.GetIndex(7)), nullptr);
    EXPECT_NE(dynamic_cast<CIAR_REF*>(&db.GetIndex(21)), nullptr);
    EXPECT_NE(dynamic_cast<CIELCIAL_INT*>(&db.GetIndex(243)), nullptr);
    EXPECT_NE(dynamic_cast<CIMEARTICLE_FICHIER*>(&db.GetIndex(244)), nullptr);
    EXPECT_NE(dynamic_cast<CIAT_CODE*>(&db.GetIndex(254)), nullptr);
    EXPECT_EQ(db.GetIndex(254).GetFileNum(), 66);
    EXPECT_NE(dynamic_cast<CPDOSSIERCIAL*>(&db.GetVrac(0)), nullptr);
    EXPECT_NE(dynamic_cast<CPSOUCHE*>(&db.GetVrac(13)), nullptr);
    EXPECT_NE(dynamic_cast<CPINTERRODOCREPRES*>(&db.GetVrac(56)), nullptr);

    // The factory's own index objects, on the open base.
    std::unique_ptr<VodexObjet::CVXINDEX> last(factory.CreateIndex(&db, 254));
    EXPECT_NE(dynamic_cast<CIAT_CODE*>(last.get()), nullptr);
    EXPECT_NE(last.get(), &db.GetIndex(254));

    // A parameter record goes through the base whole.
    CPDOSSIERCIAL d(&db);
    d.SetD_RaisonS("Quincaillerie du Port");
    d.SetN_DeviseEquival(2);
    d.Write();
    CPDOSSIERCIAL back(&db);
    back.Read();
    EXPECT_STREQ(back.GetD_RaisonS(), "Quincaillerie du Port");
    EXPECT_EQ(back.GetN_DeviseEquival(), 2);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(CialDb, ItemsByTheirIndexClasses)
{
    CIAR_REF& byRef = Index<CIAR_REF>();
    EXPECT_EQ(byRef.Exist("B2"), 0); // empty file
    WriteArticle("B2", "Boulon", "VIS");
    WriteArticle("D4", "Douille", "VIS");
    EXPECT_NE(byRef.Exist("B2"), 0);
    EXPECT_EQ(byRef.Exist("C3"), 0);
    EXPECT_EQ(byRef.Exist("B"), 0);

    CFARTICLE r(&db);
    byRef.ReadEqual(r, "D4");
    EXPECT_STREQ(r.GetAR_Design(), "Douille"); // the whole record, not only its key
    EXPECT_STREQ(r.GetFA_CodeFamille(), "VIS");

    CFARTICLE miss(&db);
    miss.SetAR_Design("garde");
    EXPECT_EQ(FaultOf([&] { byRef.ReadEqual(miss, "C3"); }).code, -2607);
    EXPECT_STREQ(miss.GetAR_Ref(), "C3"); // the key was stored
    EXPECT_STREQ(miss.GetAR_Design(), "garde");

    EXPECT_EQ(byRef.ReadEqGreater(r, "B2"), 0);
    EXPECT_STREQ(r.GetAR_Design(), "Boulon");
    EXPECT_NE(byRef.ReadEqGreater(r, "C3"), 0);
    EXPECT_STREQ(r.GetAR_Ref(), "D4");
    EXPECT_FALSE(byRef.GetFI());
    // Nothing follows: the record keeps the item it held, key included (not
    // the last one, not the key given).
    EXPECT_EQ(byRef.ReadEqGreater(r, "B2"), 0);
    const auto held = Bytes(r);
    EXPECT_NE(byRef.ReadEqGreater(r, "Z9"), 0);
    EXPECT_TRUE(byRef.GetFI());
    EXPECT_EQ(Bytes(r), held);

    // A second item with the same reference.
    CFARTICLE dup(&db);
    dup.SetAR_Ref("B2");
    EXPECT_EQ(FaultOf([&] { dup.Write(); }).code, -2608);

    // Rewritten, then found by its new design through another index.
    byRef.ReadEqual(r, "B2");
    r.SetAR_Design("Boulon tête hexagonale");
    r.Update();
    CFARTICLE byDesign(&db);
    Index<CIAR_DESIGN>().ReadEqual(byDesign, "Boulon tête hexagonale", "B2");
    EXPECT_STREQ(byDesign.GetFA_CodeFamille(), "VIS");
    EXPECT_EQ(Index<CIAR_DESIGN>().Exist("Boulon", "B2"), 0);
    EXPECT_NE(Index<CIAR_FAMILLE>().Exist("VIS", "D4"), 0);

    byRef.ReadEqual(r, "B2");
    r.Delete();
    EXPECT_EQ(byRef.Exist("B2"), 0);
    EXPECT_NE(byRef.Exist("D4"), 0);
}

TEST_F(CialDb, KeyFieldsInEachIndexOrder)
{
    CFFAMILLE f(&db);
    f.SetFA_CodeFamille("VIS");
    f.SetFA_Type(1);
    f.SetFA_Intitule("Visserie");
    f.Write();
    EXPECT_NE(Index<CIFA_CODE>().Exist("VIS", 1), 0);
    EXPECT_EQ(Index<CIFA_CODE>().Exist("VIS", 0), 0);
    EXPECT_NE(Index<CIFA_TYPE>().Exist(1, "VIS"), 0);
    CFFAMILLE r(&db);
    Index<CIFA_INTITULE>().ReadEqual(r, "Visserie", "VIS", 1);
    EXPECT_EQ(r.GetFA_Type(), 1);
    EXPECT_NE(Index<CIFA_CENTRAL>().ReadEqGreater(r, "", 0, ""), 0);
    EXPECT_STREQ(r.GetFA_CodeFamille(), "VIS");
}

TEST_F(CialDb, TooLongKeyTextIsRefusedAndNothingWritten)
{
    WriteArticle("A1", "Article");
    CIAR_REF& byRef = Index<CIAR_REF>();
    const std::string over(20, 'k');
    EXPECT_EQ(FaultOf([&] { byRef.Exist(over.c_str()); }), (FAULT{-2619, 0x0601}));
    CFARTICLE r(&db);
    byRef.ReadEqual(r, "A1");
    const auto before = Bytes(r);
    EXPECT_EQ(FaultOf([&] { byRef.ReadEqual(r, over.c_str()); }), (FAULT{-2619, 0x0601}));
    EXPECT_EQ(FaultOf([&] { byRef.ReadEqGreater(r, over.c_str()); }), (FAULT{-2619, 0x0601}));
    EXPECT_EQ(Bytes(r), before);
    // A bad later key part stores none of the earlier ones either.
    EXPECT_EQ(FaultOf([&] { Index<CIAR_DESIGN>().ReadEqual(r, "Autre", over.c_str()); }),
              (FAULT{-2619, 0x0601}));
    EXPECT_EQ(Bytes(r), before);
    EXPECT_EQ(byRef.Exist(std::string(19, 'k').c_str()), 0); // the longest key is taken
}

TEST_F(CialDb, DocumentHeadersAndLines)
{
    CFDOCENTETE e(&db);
    e.SetDO_Type(6);
    e.SetDO_Piece("FA00001");
    e.SetDO_Tiers("CARAT");
    e.SetDO_Date(static_cast<PACKEDDATE>((126 << 9) | (12 << 5) | 17));
    e.Write();
    CFDOCENTETE other(&db);
    other.SetDO_Type(1);
    other.SetDO_Piece("BC00001");
    other.SetDO_Tiers("CARAT");
    other.Write();

    CFDOCENTETE h(&db);
    Index<CIDO_TPIECE>().ReadEqual(h, 6, "FA00001");
    EXPECT_STREQ(h.GetDO_Tiers(), "CARAT");
    EXPECT_EQ(FaultOf([&] { Index<CIDO_TPIECE>().ReadEqual(h, 6, "BC00001"); }).code, -2607);
    CFDOCENTETE dupe(&db);
    dupe.SetDO_Type(6);
    dupe.SetDO_Piece("FA00001");
    EXPECT_EQ(FaultOf([&] { dupe.Write(); }).code, -2608);

    long numbers[3] = {};
    const long lignes[3] = {3000, 1000, 2000};
    for (int i = 0; i < 3; ++i) {
        CFDOCLIGNE l(&db);
        l.SetDO_Type(6);
        l.SetDO_Piece("FA00001");
        l.SetCT_Num("CARAT");
        l.SetDL_Ligne(lignes[i]);
        l.SetAR_Ref("B2");
        l.SetDL_Qte(i + 1.0);
        l.Write();
        numbers[i] = l.GetDL_No();
    }
    EXPECT_NE(numbers[0], 0); // numbered on insertion
    EXPECT_EQ(numbers[1], numbers[0] + 1);
    EXPECT_EQ(numbers[2], numbers[1] + 1);

    CFDOCLIGNE l(&db);
    CIDL_LIGNE& byLigne = Index<CIDL_LIGNE>();
    EXPECT_NE(byLigne.ReadEqGreater(l, 6, "FA00001", 0, 0), 0);
    EXPECT_EQ(l.GetDL_Ligne(), 1000); // the first line in line order
    EXPECT_EQ(l.GetDL_Qte(), 2.0);
    EXPECT_NE(Index<CIDL_NO>().Exist(numbers[2]), 0);
    Index<CIDL_NO>().ReadEqual(l, numbers[2]);
    EXPECT_EQ(l.GetDL_Ligne(), 2000);
    l.SetDL_Qte(5);
    l.SetDL_Design("Boulon");
    l.Update();
    byLigne.ReadEqual(l, 6, "FA00001", 0, 2000);
    EXPECT_EQ(l.GetDL_Qte(), 5.0);
    EXPECT_STREQ(l.GetDL_Design(), "Boulon");
    l.Delete();
    EXPECT_EQ(byLigne.Exist(6, "FA00001", 0, 2000), 0);
    EXPECT_NE(byLigne.Exist(6, "FA00001", 0, 3000), 0);
    EXPECT_NE(Index<CIDL_ARTGAM>().Exist("B2", 0, 0), 0);

    Index<CIDO_TPIECE>().ReadEqual(h, 6, "FA00001");
    h.Delete();
    EXPECT_EQ(Index<CIDO_TPIECE>().Exist(6, "FA00001"), 0);
    EXPECT_NE(Index<CIDO_TPIECE>().Exist(1, "BC00001"), 0);
}

// The memo files keep their text apart from the record: the longest text
// and an empty one come back whole.
TEST_F(CialDb, MemoTextsStoredApart)
{
    const std::string longest(1979, 'g');
    CFGLOSSAIRE g(&db);
    g.SetGL_Intitule("Conditions");
    g.SetGL_Text(longest.c_str());
    g.Write();
    const long no = g.GetGL_No();
    EXPECT_NE(no, 0);
    CFGLOSSAIRE back(&db);
    Index<CIGL_NO>().ReadEqual(back, no);
    EXPECT_EQ(std::string(back.GetGL_Text()), longest);
    EXPECT_EQ(Bytes(back), Bytes(g));

    back.SetGL_Text("");
    back.Update();
    CFGLOSSAIRE empty(&db);
    Index<CIGL_NO>().ReadEqual(empty, no);
    EXPECT_STREQ(empty.GetGL_Text(), "");
    const auto img = Bytes(empty);
    EXPECT_EQ(img[56] | img[57] << 8, 0);

    CFMODELE m(&db);
    m.SetMO_Intitule("Remise volume");
    m.SetMO_Calcul("QTE*PU");
    m.Write();
    CFMODELE mb(&db);
    Index<CIMO_INTITULE>().ReadEqual(mb, "Remise volume");
    EXPECT_STREQ(mb.GetMO_Calcul(), "QTE*PU");
    EXPECT_NE(mb.GetMO_No(), 0);
}
