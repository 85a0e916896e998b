// Price lists: the shape of each kind, bands and selections naming what
// exists, one selection per object, and no delete while a list is in use.
#include <functional>

#include <gtest/gtest.h>

#include "cial/f_famille.h"
#include "cial/f_repcom.h"
#include "cial/f_represent.h"
#include "cial/f_tarif_indexes.h"
#include "cial/f_tarifselect_indexes.h"
#include "cialrules/f_tarifappl.h"
#include "cialrules/f_tarifremiseappl.h"
#include "cialrules/f_tarifselectappl.h"
#include "cpta/f_comptet.h"
#include "itemsub_test_util.h"

using namespace rulestest;

namespace {

class PriceLists : public ITEMSUBBASE {
protected:
    // A list of the kind, in the shape the kind asks for.
    static void Shape(CFTARIFAPPL& t, short type)
    {
        t.SetTF_Intitule(type == 0 ? "Représentants" : type == 1 ? "Article" : "Remises");
        t.SetTF_Type(type);
        t.SetTF_Interes(type == 0 ? 0 : type == 1 ? 2 : 3);
        if (type != 0) {
            t.SetTF_Domaine(0);
            t.SetTF_Base(0);
        }
        if (type == 1) t.SetAR_Ref("ART1");
        if (type == 2) {
            t.SetTF_Objectif(0);
            t.SetTF_Calcul(0);
        }
    }
    long AddList(short type)
    {
        CFTARIFAPPL t(&db);
        t.Initialize();
        Shape(t, type);
        t.Write();
        return t.GetTF_No();
    }
    RAISED WriteSelection(long tfNo, short interes, const char* ref)
    {
        CFTARIFSELECTAPPL s(&db);
        s.SetTF_No(tfNo);
        s.SetTS_Interes(interes);
        s.SetTS_Ref(ref);
        return RaisedBy([&] { s.Write(); });
    }
};

TEST_F(PriceLists, EachKindHasItsShape)
{
    AddItem("ART1");
    using T = CFTARIFAPPL;
    struct CASE {
        const char* what;
        short type;
        std::function<void(T&)> change;
        unsigned short field; // 0: accepted
    };
    const CASE cases[] = {
        {"no title", 0, [](T& t) { t.SetTF_Intitule(""); }, T::Id::TF_Intitule},
        {"kind 0 for kind 2 beneficiaries", 0, [](T& t) { t.SetTF_Interes(2); }, T::Id::TF_Interes},
        {"kind 0 with an item", 0, [](T& t) { t.SetAR_Ref("ART1"); }, T::Id::AR_Ref},
        {"objective 2 without calculation", 0,
         [](T& t) {
             t.SetTF_Objectif(2);
             t.SetTF_Calcul(0);
         },
         T::Id::TF_Objectif},
        {"objective 2 calculated", 0, [](T& t) { t.SetTF_Objectif(2); }, 0},
        {"kind 1 without item", 1, [](T& t) { t.SetAR_Ref(""); }, T::Id::AR_Ref},
        {"kind 1 for beneficiary 0", 1, [](T& t) { t.SetTF_Interes(0); }, T::Id::TF_Interes},
        {"kind 1 objective 2", 1, [](T& t) { t.SetTF_Objectif(2); }, T::Id::TF_Objectif},
        {"kind 1 domain 3", 1, [](T& t) { t.SetTF_Domaine(3); }, T::Id::TF_Domaine},
        {"kind 1 base 1", 1, [](T& t) { t.SetTF_Base(1); }, T::Id::TF_Base},
        {"kind 2 calculated", 2, [](T& t) { t.SetTF_Calcul(1); }, T::Id::TF_Calcul},
        {"kind 2 objective 1", 2, [](T& t) { t.SetTF_Objectif(1); }, T::Id::TF_Objectif},
        {"kind 2 with discounts", 2,
         [](T& t) {
             t.SetTF_Remise(1, CIAL::RemiseEntry{5.0, 1});
         },
         0},
        {"kind 0 with discounts", 0, [](T& t) { t.SetREM_Valeur(2, 5.0); }, 28683},
        {"kind 1 with a discount kind", 1, [](T& t) { t.SetREM_Type(0, 1); }, 28683},
        {"1 March to 28 February", 0,
         [](T& t) {
             t.SetTF_Debut(Date(2026, 3, 1));
             t.SetTF_Fin(Date(2026, 2, 28));
         },
         T::Id::TF_Debut},
        {"an end only", 0, [](T& t) { t.SetTF_Fin(Date(2026, 2, 28)); }, 0},
        {"one day", 0,
         [](T& t) {
             t.SetTF_Debut(Date(2026, 3, 1));
             t.SetTF_Fin(Date(2026, 3, 1));
         },
         0},
    };
    unsigned long written = 0;
    for (const CASE& c : cases) {
        T t(&db);
        t.Initialize();
        Shape(t, c.type);
        c.change(t);
        RAISED r = RaisedBy([&] { t.Write(); });
        if (c.field == 0) {
            EXPECT_EQ(r.code, 0) << c.what;
            written += r.code == 0;
        } else {
            EXPECT_TRUE(Shows(r, FieldRefusal(c.field))) << c.what;
        }
        EXPECT_EQ(Count(T::FILE_NUMBER), written) << c.what;
        if (r.code == 0) t.Delete();
        written = Count(T::FILE_NUMBER);
    }
}

TEST_F(PriceLists, ANewListAndItsItem)
{
    CFTARIFAPPL t(&db);
    t.Initialize();
    EXPECT_EQ(t.GetTF_Domaine(), 3);
    EXPECT_EQ(t.GetTF_Calcul(), 1);
    EXPECT_EQ(t.GetTF_Type(), 0);
    Shape(t, 1);
    EXPECT_TRUE(Shows(RaisedBy([&] { t.Write(); }), RuleRefusal(2853, "L'article ART1 n'existe pas !")));
    EXPECT_EQ(Count(CFTARIFAPPL::FILE_NUMBER), 0u);
    AddItem("ART1");
    t.Write();
}

TEST_F(PriceLists, ABandNeedsAListThatHasBands)
{
    AddItem("ART1");
    const long reps = AddList(0);
    const long discounts = AddList(2);
    for (long tfNo : {discounts, discounts + reps + 10}) {
        CFTARIFREMISEAPPL band(&db);
        band.SetTF_No(tfNo);
        band.SetTR_BorneSup(100);
        EXPECT_TRUE(Shows(RaisedBy([&] { band.Write(); }), FieldRefusal(CFTARIFREMISEAPPL::Id::TF_No)))
            << tfNo;
    }
    EXPECT_EQ(Count(CFTARIFREMISEAPPL::FILE_NUMBER), 0u);
    CFTARIFREMISEAPPL band(&db);
    band.SetTF_No(reps);
    band.SetTR_BorneSup(100);
    band.Write();
    band.Delete();
    EXPECT_EQ(Count(CFTARIFREMISEAPPL::FILE_NUMBER), 0u);
}

class PriceListSelections : public WITHCPTA<PriceLists> {
protected:
    long reps = 0, item = 0, discounts = 0, rep = 0;
    void SetUp() override
    {
        PriceLists::SetUp();
        AddItem("ART1");
        reps = AddList(0);
        item = AddList(1);
        discounts = AddList(2);
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille("FAM1");
        f.SetFA_Type(1);
        f.Write();
        CIAL::CFREPRESENT r(&db);
        r.SetRE_Nom("Martin");
        r.Write();
        rep = r.GetRE_No();
    }
};

TEST_F(PriceListSelections, ASelectionNamesWhatExistsOnceForAListOfTheRightKind)
{
    struct CASE {
        long tfNo;
        short interes;
        std::string ref;
        REFUSAL expected;
    };
    const CASE cases[] = {
        {reps + item + discounts, 0, "FAM1", FieldRefusal(CFTARIFSELECTAPPL::Id::TF_No)},
        {item, 4, std::to_string(rep), FieldRefusal(CFTARIFSELECTAPPL::Id::TS_Interes)},
        {discounts, 2, "7", FieldRefusal(CFTARIFSELECTAPPL::Id::TS_Interes)},
        {reps, 0, "FAM", RuleRefusal(2810, "La famille FAM n'existe pas !")},
        {reps, 1, "ART2", RuleRefusal(2853, "L'article ART2 n'existe pas !")},
        {reps, 2, "33", FieldRefusal(CFTARIFSELECTAPPL::Id::TS_Ref)},
        {reps, 2, "0", FieldRefusal(CFTARIFSELECTAPPL::Id::TS_Ref)},
        {reps, 4, std::to_string(rep + 1),
         RuleRefusal(2427, "Ce représentant n'existe pas ou n'a pas la fonction demandée !")},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(Shows(WriteSelection(c.tfNo, c.interes, c.ref.c_str()), c.expected))
            << c.interes << c.ref;
    EXPECT_EQ(Count(CFTARIFSELECTAPPL::FILE_NUMBER), 0u);

    EXPECT_EQ(WriteSelection(reps, 0, "FAM1").code, 0);
    EXPECT_EQ(WriteSelection(reps, 1, "ART1").code, 0);
    EXPECT_EQ(WriteSelection(reps, 2, "7").code, 0);
    EXPECT_EQ(WriteSelection(reps, 3, "NULLEPART").code, 0) << "no accounting base linked";
    EXPECT_EQ(WriteSelection(reps, 4, std::to_string(rep).c_str()).code, 0);
    EXPECT_EQ(WriteSelection(discounts, 0, "FAM1").code, 0);
    EXPECT_TRUE(Shows(WriteSelection(reps, 0, "FAM1"), FieldRefusal(CFTARIFSELECTAPPL::Id::TF_No)));
    EXPECT_EQ(Count(CFTARIFSELECTAPPL::FILE_NUMBER), 6u);

    CFTARIFSELECTAPPL same(&db);
    dynamic_cast<CIAL::CITS_INTERES&>(db.GetIndex(CIAL::CITS_INTERES::INDEX_NUMBER))
        .ReadEqual(same, short(0), "FAM1", reps);
    EXPECT_EQ(RaisedBy([&] { same.Update(); }).code, 0) << "an unchanged selection is no duplicate";
    same.SetTF_No(discounts);
    EXPECT_TRUE(Shows(RaisedBy([&] { same.Update(); }), FieldRefusal(CFTARIFSELECTAPPL::Id::TF_No)));
}

TEST_F(PriceListSelections, AThirdPartyIsCheckedWhileAnAccountingBaseIsLinked)
{
    CreateCpta();
    AddThirdParty("FOURN1", 1);
    db.AttachCptaBase(&cpta);
    EXPECT_TRUE(
        Shows(WriteSelection(reps, 3, "FOURN"), RuleRefusal(2811, "Le compte tiers FOURN n'existe pas !")));
    EXPECT_EQ(WriteSelection(reps, 3, "FOURN1").code, 0) << "any type";
}

TEST_F(PriceListSelections, AListInUseIsNotDeleted)
{
    auto link = [&](long tfNo, short interes) {
        CIAL::CFREPCOM l(&db);
        l.SetRE_No(rep);
        l.SetTF_No(tfNo);
        l.SetTF_Interes(interes);
        l.Write();
    };
    ASSERT_EQ(WriteSelection(item, 1, "ART1").code, 0);
    CFTARIFAPPL list(&db);
    auto& byNo = dynamic_cast<CIAL::CITF_NO&>(db.GetIndex(CIAL::CITF_NO::INDEX_NUMBER));
    byNo.ReadEqual(list, item);
    list.SetTF_Intitule("Autre"); // the stored title shows
    EXPECT_TRUE(Shows(
        RaisedBy([&] { list.Delete(); }),
        RuleRefusal(
            2806,
            "Le barème Article est encore sélectionné, découpé en tranches ou affecté à un représentant !")));

    CFTARIFREMISEAPPL band(&db);
    band.SetTF_No(reps);
    band.SetTR_BorneSup(10);
    band.Write();
    byNo.ReadEqual(list, reps);
    EXPECT_EQ(RaisedBy([&] { list.Delete(); }).code, 2806);
    band.Delete();

    link(reps, 1);
    byNo.ReadEqual(list, reps);
    EXPECT_EQ(RaisedBy([&] { list.Delete(); }).code, 0) << "a link of another beneficiary kind";
    EXPECT_EQ(Count(CFTARIFAPPL::FILE_NUMBER), 2u);

    const long other = AddList(0);
    link(other, 0);
    byNo.ReadEqual(list, other);
    EXPECT_EQ(RaisedBy([&] { list.Delete(); }).code, 2806);
    EXPECT_EQ(Count(CFTARIFAPPL::FILE_NUMBER), 3u);
}

TEST_F(PriceLists, SettersRefuseWithTheTableTextAndKeepTheValue)
{
    CFTARIFAPPL t(&db);
    CFTARIFREMISEAPPL b(&db);
    CFTARIFSELECTAPPL s(&db);
    using T = CFTARIFAPPL;
    struct CASE {
        const char* what;
        std::function<void()> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {"beneficiary 4", [&] { t.SetTF_Interes(4); }, T::Id::TF_Interes},
        {"start 30 February", [&] { t.SetTF_Debut(Date(2026, 2, 30)); }, T::Id::TF_Debut},
        {"end month 13", [&] { t.SetTF_Fin(Date(2026, 13, 1)); }, T::Id::TF_Fin},
        {"objective 3", [&] { t.SetTF_Objectif(3); }, T::Id::TF_Objectif},
        {"domain 5", [&] { t.SetTF_Domaine(5); }, T::Id::TF_Domaine},
        {"base 2", [&] { t.SetTF_Base(2); }, T::Id::TF_Base},
        {"calculation -1", [&] { t.SetTF_Calcul(-1); }, T::Id::TF_Calcul},
        {"item lower case", [&] { t.SetAR_Ref("art"); }, 2561},
        {"discount entry kind 3",
         [&] {
             t.SetTF_Remise(0, CIAL::RemiseEntry{1.0, 3});
         },
         1315},
        {"discount kind 3", [&] { t.SetREM_Type(0, 3); }, 1315},
        {"list kind 3", [&] { t.SetTF_Type(3); }, T::Id::TF_Type},
        {"band entry kind 3",
         [&] {
             b.SetTR_Remise(0, CIAL::RemiseEntry{1.0, 3});
         },
         36867},
        {"band kind 3", [&] { b.SetREM_Type(0, 3); }, 1315},
        {"selection 5", [&] { s.SetTS_Interes(5); }, CFTARIFSELECTAPPL::Id::TS_Interes},
    };
    for (const CASE& c : cases) {
        RAISED r = RaisedBy(c.set);
        EXPECT_EQ(r.code, GXCore::VXERR_COHER) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(r.text, FieldText()) << c.what;
    }
    EXPECT_EQ(t.GetTF_Interes(), 0);
    EXPECT_EQ(t.GetTF_Debut(), 0);
    EXPECT_EQ(t.GetREM_Type(0), 0);
    t.SetTF_Debut(Date(2026, 2, 28));
    t.SetAR_Ref("A-1");
    EXPECT_EQ(t.GetTF_Debut(), Date(2026, 2, 28));
}

} // namespace
