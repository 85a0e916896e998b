// Production resources, the operations of items' routings and the models
// of third parties: what each refuses, on which field or with which
// message, and that a refused write leaves the file as it was.
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_ressourceprod_indexes.h"
#include "cialrules/f_artcompoappl.h"
#include "cialrules/f_ressourceprodappl.h"
#include "cialrules/rulesupport.h"
#include "cpta/f_comptet.h"
#include "cptarules/f_comptetmodeleappl.h"
#include "rules_test_util.h"

using namespace rulestest;
using namespace CialRules;

namespace {

class Resources : public WITHCPTA<NEWCIALBASE> {
protected:
    void AddResource(const char* code, short type)
    {
        CFRESSOURCEPRODAPPL r(&db);
        r.SetRP_Code(code);
        r.SetRP_Type(type);
        r.Write();
    }
    void AddArticle(const char* ref)
    {
        CIAL::CFARTICLE a(&db);
        a.SetAR_Ref(ref);
        a.Write();
    }
    RAISED WriteOperation(const char* item, const char* op, const char* resource)
    {
        CFARTCOMPOAPPL o(&db);
        o.SetAR_Ref(item);
        o.SetAT_Operation(op);
        o.SetRP_Code(resource);
        return RaisedBy([&] { o.Write(); });
    }
};

TEST_F(Resources, AResourceOfKindThreeCarriesNoCostTimeOrPlanning)
{
    struct CASE {
        const char* what;
        std::function<void(CFRESSOURCEPRODAPPL&)> set;
        unsigned short field;
    };
    using R = CFRESSOURCEPRODAPPL;
    const CASE cases[] = {
        {"no code", [](R& r) { r.SetRP_Code(""); }, R::Id::RP_Code},
        {"cost", [](R& r) { r.SetRP_CoutStd(12.5); }, R::Id::RP_CoutStd},
        {"usage time",
         [](R& r) {
             r.SetRP_Temps(HMSTIME{1, 0, 0});
         },
         R::Id::RP_Temps},
        {"capacity",
         [](R& r) {
             r.SetRP_Capacite(HMSTIME{0, 0, 8});
         },
         R::Id::RP_Capacite},
        {"central", [](R& r) { r.SetRP_Central("AUTRE"); }, R::Id::RP_Central},
        {"asleep", [](R& r) { r.SetRP_Sommeil(1); }, R::Id::RP_Sommeil},
        {"days", [](R& r) { r.SetRP_NbJours(5); }, R::Id::RP_NbJours},
        {"comment", [](R& r) { r.SetRP_Commentaire("note"); }, R::Id::RP_Commentaire},
        {"revision", [](R& r) { r.SetRP_Revision(PACKEDDATE((126 << 9) | (1 << 5) | 15)); },
         R::Id::RP_Revision},
    };
    for (const CASE& c : cases) {
        R r(&db);
        r.SetRP_Code("POSTE");
        r.SetRP_Type(3);
        c.set(r);
        RAISED raised = RaisedBy([&] { r.Write(); });
        EXPECT_TRUE(RefusedOn(raised, c.field)) << c.what << ": " << raised.code << " " << raised.field;
        EXPECT_EQ(raised.text, "") << c.what;
    }
    EXPECT_EQ(Count(CFRESSOURCEPRODAPPL::FILE_NUMBER), 0u);

    R machine(&db);
    machine.SetRP_Code("MACHINE");
    machine.SetRP_Type(1);
    machine.SetRP_Revision(PACKEDDATE((126 << 9) | (1 << 5) | 15));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { machine.Write(); }), R::Id::RP_Revision));
    machine.SetRP_Type(0);
    machine.SetRP_Revision(PACKEDDATE((126 << 9) | (2 << 5) | 30)); // 30 February
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { machine.Write(); }), R::Id::RP_Revision));
    machine.SetRP_Revision(PACKEDDATE((126 << 9) | (2 << 5) | 28));
    machine.SetRP_CoutStd(40);
    machine.Write();
}

TEST_F(Resources, AGatheringResourceMustExist)
{
    CFRESSOURCEPRODAPPL r(&db);
    r.SetRP_Code("TOUR1");
    r.SetRP_Central("ATELIER");
    RAISED raised = RaisedBy([&] { r.Write(); });
    EXPECT_EQ(raised.code, CIALMSG_NOCENTRAL);
    EXPECT_NE(raised.text.find("ATELIER"), std::string::npos) << raised.text;
    AddResource("ATELIER", 2);
    r.Write();
}

TEST_F(Resources, AnOperationNeedsItsItemAndAResourceOfExactlyItsCodeNotOfKindThree)
{
    AddResource("MACHINE", 0);
    AddResource("POSTE", 3);
    RAISED noItem = WriteOperation("ART1", "10", "MACHINE");
    EXPECT_EQ(noItem.code, CIALMSG_NOARTICLE);
    EXPECT_NE(noItem.text.find("ART1"), std::string::npos);
    AddArticle("ART1");
    EXPECT_TRUE(RefusedOn(WriteOperation("ART1", "10", "POSTE"), CFARTCOMPOAPPL::Id::RP_Code));
    // Only a longer code follows: not this resource.
    EXPECT_TRUE(RefusedOn(WriteOperation("ART1", "10", "MACH"), CFARTCOMPOAPPL::Id::RP_Code));
    EXPECT_TRUE(RefusedOn(WriteOperation("ART1", "10", "ZZZ"), CFARTCOMPOAPPL::Id::RP_Code));
    EXPECT_EQ(Count(CFARTCOMPOAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteOperation("ART1", "10", "MACHINE").code, 0);
    EXPECT_EQ(Count(CFARTCOMPOAPPL::FILE_NUMBER), 1u);
}

TEST_F(Resources, AResourceInUseCannotBeDeletedWhateverItsLocalEdits)
{
    AddResource("MACHINE", 0);
    AddResource("FOUR", 0);
    AddArticle("ART1");
    ASSERT_EQ(WriteOperation("ART1", "10", "MACHINE").code, 0);
    CFRESSOURCEPRODAPPL r(&db);
    ASSERT_EQ(dynamic_cast<CIAL::CIRP_CODE&>(db.GetIndex(CIAL::CIRP_CODE::INDEX_NUMBER))
                  .ReadEqGreater(r, "MACHINE"),
              0);
    r.SetRP_Code("FOUR"); // edited since the read: the stored code counts
    RAISED raised = RaisedBy([&] { r.Delete(); });
    EXPECT_EQ(raised.code, CIALMSG_RESSOURCEUSED);
    EXPECT_NE(raised.text.find("MACHINE"), std::string::npos) << raised.text;
    EXPECT_NE(raised.text.find("ART1"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFRESSOURCEPRODAPPL::FILE_NUMBER), 2u);

    CFRESSOURCEPRODAPPL four(&db);
    dynamic_cast<CIAL::CIRP_CODE&>(db.GetIndex(CIAL::CIRP_CODE::INDEX_NUMBER)).ReadEqual(four, "FOUR");
    four.Delete();
    EXPECT_EQ(Count(CFRESSOURCEPRODAPPL::FILE_NUMBER), 1u);
}

TEST_F(Resources, SettersAcceptAtTheirBoundsAndKeepTheValueWhenRefusing)
{
    CFRESSOURCEPRODAPPL r(&db);
    r.SetRP_NbJours(7);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { r.SetRP_NbJours(7.5); }), CFRESSOURCEPRODAPPL::Id::RP_NbJours));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { r.SetRP_NbJours(-1); }), CFRESSOURCEPRODAPPL::Id::RP_NbJours));
    EXPECT_EQ(r.GetRP_NbJours(), 7);
    RAISED lower = RaisedBy([&] { r.SetRP_Code("mach"); });
    EXPECT_TRUE(RefusedOn(lower, CFRESSOURCEPRODAPPL::Id::RP_Code));
    EXPECT_FALSE(lower.text.empty());
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { r.SetRP_Code("ABCDEFGHIJK"); }), CFRESSOURCEPRODAPPL::Id::RP_Code));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { r.SetRP_Type(4); }), CFRESSOURCEPRODAPPL::Id::RP_Type));

    CFARTCOMPOAPPL o(&db);
    RAISED empty = RaisedBy([&] { o.SetAR_Ref(""); });
    EXPECT_TRUE(RefusedOn(empty, CFARTCOMPOAPPL::Id::AR_Ref));
    EXPECT_EQ(empty.text, "");
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { o.SetAR_Ref("A*"); }), CFARTCOMPOAPPL::Id::AR_Ref));
    EXPECT_TRUE(
        RefusedOn(RaisedBy([&] { o.SetAT_Operation("12345678901"); }), CFARTCOMPOAPPL::Id::AT_Operation));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { o.SetAT_Type(2); }), CFARTCOMPOAPPL::Id::AT_Type));
    o.SetAR_Ref("A-1/B");
    EXPECT_STREQ(o.GetAR_Ref(), "A-1/B");
}

TEST_F(Resources, ARecordReachesItsOwnDatabaseOnlyAndAnyOtherIsABadCast)
{
    CFRESSOURCEPRODAPPL r(&db);
    EXPECT_EQ(&GetRecordCialDatabase(r), &db);
    CreateCpta();
    CPTA::CFCOMPTET t(&cpta);
    EXPECT_EQ(&GetRecordCptaDatabase(t), &cpta);
    EXPECT_THROW(GetRecordCialDatabase(t), std::bad_cast);
    EXPECT_THROW(GetRecordCptaDatabase(r), std::bad_cast);
    try {
        GetRecordCialDatabase(t);
    } catch (const std::exception& e) {
        EXPECT_EQ(GXCore::FAILINFO(e).GetErreur(), 121);
    }
}

class ThirdPartyModels : public RULESTEST {
protected:
    CCPTADATABASEAPPL cpta;
    void SetUp() override
    {
        RULESTEST::SetUp();
        CreateAndOpen(cpta, TestBase(".vdx"), CPTASET, CPTATYPE);
        CPTA::CFCOMPTET t(&cpta);
        t.SetCT_Num("CLIENT1");
        t.Write();
    }
    void TearDown() override
    {
        if (cpta.IsOpen()) cpta.Close();
        RULESTEST::TearDown();
    }
};

TEST_F(ThirdPartyModels, AModelKeepsItsThirdPartyCreatorAndType)
{
    CFCOMPTETMODELEAPPL m(&cpta);
    EXPECT_EQ(RaisedBy([&] { m.Write(); }).code, GXCore::VXERR_COHERLENGTH);
    m.SetCT_Num("CLIENT2");
    m.SetCM_Modele("C:\\Modeles\\facture.mod");
    RAISED missing = RaisedBy([&] { m.Write(); });
    EXPECT_EQ(missing.code, 27780);
    EXPECT_NE(missing.text.find("CLIENT2"), std::string::npos) << missing.text;
    m.SetCT_Num("CLIENT1");
    m.SetCM_Type(2);
    m.Write();

    m.SetCM_Type(3);
    EXPECT_EQ(RaisedBy([&] { m.Update(); }).code, 28952);
    m.SetCM_Type(2);
    m.SetCM_Creator(0x56414B4F);
    EXPECT_EQ(RaisedBy([&] { m.Update(); }).code, 28951);
    m.SetCM_Creator(0);
    m.SetCM_NbExemplaire(3);
    m.Update();
    m.SetCT_Num("CLIENT2");
    EXPECT_EQ(RaisedBy([&] { m.Update(); }).code, GXCore::VXERR_NOTFOUND);
    EXPECT_TRUE(
        RefusedOn(RaisedBy([&] { m.SetCM_NbExemplaire(100); }), CFCOMPTETMODELEAPPL::Id::CM_NbExemplaire));
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { m.SetCT_Num("client1"); }), CFCOMPTETMODELEAPPL::Id::CT_Num));
    m.Delete(); // the stored third party, not the edited one
    EXPECT_EQ(cpta.GetFile(CFCOMPTETMODELEAPPL::FILE_NUMBER).GetNbElem(), 0u);
}

} // namespace
