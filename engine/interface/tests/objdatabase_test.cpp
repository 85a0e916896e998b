// The object API's database: opening builds the object lists through the
// program's factory, a second open is refused, closing notifies once and
// releases everything, notifications reach the right observers.
#include <memory>
#include <stdexcept>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjDatabase : public COBJBASE {};

TEST_F(ObjDatabase, OpenBuildsTheObjectListsAndRefusesASecondOpen)
{
    Open();
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetNbFile(), 2);
    EXPECT_EQ(db.GetNbIndex(), 3);
    EXPECT_EQ(db.GetNbVrac(), 2);
    EXPECT_EQ(factory.vracs, 2);
    EXPECT_EQ(factory.indexes, 3);
    EXPECT_EQ(db.GetFile(F_FAMILLE).GetFileNum(), F_FAMILLE);
    EXPECT_EQ(db.GetIndex(IFA_CODE).GetFileNum(), F_FAMILLE);
    EXPECT_EQ(&db.GetIndex(IFA_CODE).GetFile(), &db.GetFile(F_FAMILLE));
    EXPECT_NE(dynamic_cast<CPDOSSIER*>(&db.GetVrac(P_DOSSIER)), nullptr);
    EXPECT_THROW(db.GetFile(2), std::out_of_range);
    EXPECT_THROW(db.GetIndex(-1), std::out_of_range);

    const short ref = db.GetRef();
    tagPATHREF p = intftest::PathOf(path);
    EXPECT_EQ(OBJ_CODE(db.Open(intftest::Self(), intftest::SET_ID, &p, 1, nullptr)), -2618);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetRef(), ref);
    EXPECT_EQ(db.GetNbFile(), 2);
    EXPECT_EQ(OBJ_CODE(db.Create(intftest::Self(), intftest::SET_ID, &p, 0, 1, 2, 100000)), -2618);
}

TEST_F(ObjDatabase, WithoutAFactoryTheBaseOpensWithNoObjects)
{
    CVXDATABASE plain;
    tagPATHREF p = intftest::PathOf(path);
    plain.Open(intftest::Self(), intftest::SET_ID, &p, 1, nullptr);
    EXPECT_TRUE(plain.IsOpen());
    EXPECT_EQ(plain.GetNbFile(), 2);
    EXPECT_THROW(plain.GetFile(0), std::out_of_range);
    EXPECT_EQ(OBJ_CODE(plain.CreateRecord(F_ARTICLE)), -2013);
    plain.Close();
    EXPECT_FALSE(plain.IsOpen());
    EXPECT_EQ(plain.GetRef(), -1);
    EXPECT_EQ(OBJ_CODE(plain.GetNbFile()), -2013);
}

TEST_F(ObjDatabase, AFactoryRefusingAParameterRecordStopsOnlyThatList)
{
    factory.vracFailAt = P_AUTRE;
    Open();
    EXPECT_NO_THROW(db.GetVrac(P_DOSSIER));
    EXPECT_THROW(db.GetVrac(P_AUTRE), std::out_of_range);
    EXPECT_EQ(db.GetNbVrac(), 2);
    EXPECT_NO_THROW(db.GetFile(F_FAMILLE));
    EXPECT_NO_THROW(db.GetIndex(IFA_CODE));
}

TEST_F(ObjDatabase, AFailedOpenLeavesTheObjectClosed)
{
    tagPATHREF p = intftest::PathOf(intftest::BasePath("missing_obj.vdb"));
    DeleteFileA(p.szPath);
    EXPECT_NE(OBJ_CODE(db.Open(intftest::Self(), intftest::SET_ID, &p, 1, nullptr)), 0);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetRef(), -1);
    short n = -1;
    ASSERT_EQ(VX_GetNbOpenBase(&n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(ObjDatabase, ClosingNotifiesOnceWhileTheObjectsAreStillThere)
{
    Open();
    CRECORDER observer;
    short fileSeen = -1;
    observer.onSeen = [&](const SEEN&) { fileSeen = db.GetFile(F_FAMILLE).GetFileNum(); };
    db.Attach(&observer);
    db.Close();
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0].msg, 11);
    EXPECT_EQ(observer.seen[0].file, 0);
    EXPECT_EQ(observer.seen[0].lParam, 0);
    EXPECT_EQ(fileSeen, F_FAMILLE);
    EXPECT_FALSE(db.IsOpen());
    db.Close();
    EXPECT_EQ(observer.seen.size(), 1u);
    db.Detach(&observer);

    // The lists are gone with the base; the object opens again.
    EXPECT_THROW(db.GetFile(0), std::out_of_range);
    Open();
    EXPECT_EQ(db.GetFile(F_ARTICLE).GetFileNum(), F_ARTICLE);
}

TEST_F(ObjDatabase, DestroyingAnOpenDatabaseClosesItWithTheNotice)
{
    CRECORDER observer;
    {
        CVXDATABASE other(&factory);
        tagPATHREF p = intftest::PathOf(path);
        other.Open(intftest::Self(), intftest::SET_ID, &p, 1, nullptr);
        other.Attach(&observer);
    }
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0].msg, 11);
    short n = -1;
    ASSERT_EQ(VX_GetNbOpenBase(&n), 0);
    EXPECT_EQ(n, 0);
}

TEST_F(ObjDatabase, NoticesReachTheFileAndParameterRecordObservers)
{
    Open();
    CRECORDER base, file, other, vrac;
    db.Attach(&base);
    db.GetFile(F_ARTICLE).Attach(&file);
    db.GetFile(F_FAMILLE).Attach(&other);
    db.GetVrac(P_DOSSIER).Attach(&vrac);

    db.GetFile(F_ARTICLE).FileNotify(1, 5, 77, 3);
    ASSERT_EQ(file.seen.size(), 1u);
    EXPECT_EQ(file.seen[0].msg, 5);
    EXPECT_EQ(file.seen[0].file, F_ARTICLE);
    EXPECT_EQ(file.seen[0].lParam, 77);
    EXPECT_EQ(file.seen[0].wParam, 3);
    EXPECT_TRUE(other.seen.empty());

    db.GetVrac(P_DOSSIER).Write();
    db.GetVrac(P_DOSSIER).VracNotify(3, 8);
    ASSERT_EQ(vrac.seen.size(), 1u);
    EXPECT_EQ(vrac.seen[0].msg, 8);
    EXPECT_EQ(vrac.seen[0].wParam, static_cast<short>(sizeof(DOSSIER)));

    // A program's own code goes to the database's observers.
    ASSERT_EQ(VX_Notify(db.GetRef(), 0, 40, 5, 1, 9), 0);
    ASSERT_EQ(base.seen.size(), 1u);
    EXPECT_EQ(base.seen[0].msg, 40);
    EXPECT_EQ(base.seen[0].lParam, 9);

    // A notice to the other stations only does not come back here.
    db.GetFile(F_ARTICLE).FileNotify(2, 4, 1, 0);
    EXPECT_EQ(file.seen.size(), 1u);

    db.GetFile(F_ARTICLE).Detach(&file);
    db.GetFile(F_FAMILLE).Detach(&other);
    db.GetVrac(P_DOSSIER).Detach(&vrac);
    db.Detach(&base);
}

TEST_F(ObjDatabase, ABaseClosedThroughTheCApiIsNoLongerTheDatabases)
{
    Open();
    CRECORDER seen;
    db.Attach(&seen);
    const short n = db.GetRef();
    ASSERT_EQ(VX_Ferme(n), 0);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(OBJ_CODE(db.GetNbFile()), -2013);
    ASSERT_EQ(seen.seen.size(), 1u);
    EXPECT_EQ(seen.seen[0].msg, 11) << "the closing was the last notice the database had";
    seen.seen.clear();
    // The next base gets the number back: its notices are not the database's,
    // and closing the database leaves it open.
    const std::string other = intftest::BasePath("obj_other.vdb");
    ASSERT_EQ(intftest::CreateBase(other), 0);
    short b = -1;
    ASSERT_EQ(intftest::OpenBase(other, 1, &b), 0);
    ASSERT_EQ(b, n);
    ASSERT_EQ(VX_Notify(b, 0, 40, 5, VXSCOPE_SELF, 9), 0);
    EXPECT_TRUE(seen.seen.empty());
    db.Detach(&seen);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
    uint32_t len = 0;
    EXPECT_EQ(VX_GetBaseLen(b, &len), 0) << "the other base is still open";
    EXPECT_EQ(VX_Ferme(b), 0);
}

TEST_F(ObjDatabase, ClosingEitherWayLeavesNoOwnerBehind)
{
    // A database closed, then destroyed: the base opened next under its
    // number must not reach it.
    for (bool throughCApi : {false, true}) {
        SCOPED_TRACE(throughCApi ? "C API" : "object API");
        short n = -1;
        {
            CVXDATABASE gone(&factory);
            tagPATHREF p = intftest::PathOf(path);
            gone.Open(intftest::Self(), intftest::SET_ID, &p, 1, nullptr);
            n = gone.GetRef();
            if (throughCApi)
                ASSERT_EQ(VX_Ferme(n), 0);
            else
                gone.Close();
        }
        short b = -1;
        ASSERT_EQ(intftest::OpenBase(path, 1, &b), 0);
        ASSERT_EQ(b, n);
        intftest::Messages().clear();
        EXPECT_EQ(VX_Notify(b, 0, 40, 5, VXSCOPE_SELF, 9), 0);
        EXPECT_EQ(intftest::Messages().size(), 1u) << "the program's procedure still hears it";
        EXPECT_EQ(VX_Ferme(b), 0);
    }
}

TEST_F(ObjDatabase, ClosingFromTheGrowthMessageOfAWriteWaitsForTheWrite)
{
    // A base small enough for the first write to grow it.
    DeleteFileA(path.c_str());
    tagPATHREF p = intftest::PathOf(path);
    ASSERT_EQ(VX_Create(intftest::Self(), &p, 0, intftest::TYPE, intftest::CREATOR, 40000, intftest::SET_ID),
              0);
    Open();
    CRECORDER seen;
    bool grew = false, openInside = false;
    seen.onSeen = [&](const SEEN& s) {
        if (s.msg != 1 || s.wParam != 104 || grew) return;
        grew = true;
        db.Close();
        openInside = db.IsOpen();
    };
    db.Attach(&seen);
    CFARTICLE a(&db);
    a.Set("A", 1);
    EXPECT_EQ(OBJ_CODE(a.Write()), 0);
    EXPECT_TRUE(grew);
    EXPECT_TRUE(openInside) << "the write still needed the base";
    ASSERT_TRUE(db.IsOpen());
    uint32_t n = 0;
    EXPECT_EQ(VX_GetNbElem(db.GetRef(), F_ARTICLE, IAR_REF, &n), 0);
    EXPECT_EQ(n, 1u);
    db.Detach(&seen);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

TEST_F(ObjDatabase, KeptValuesAndRefusals)
{
    db.SetAuxDataCreator(0x41424344);
    Open();
    EXPECT_EQ(db.GetAuxDataCreator(), 0x41424344u);
    db.Close();
    EXPECT_EQ(db.GetAuxDataCreator(), 0x41424344u);
    EXPECT_EQ(OBJ_CODE(db.GetSqlConnection()), -2013);

    Open();
    EXPECT_EQ(OBJ_CODE(db.GetSqlConnection()), -2430);
    EXPECT_EQ(db.GetAcces(), 1);
    EXPECT_EQ(db.GetResId(), intftest::SET_ID);
    EXPECT_EQ(db.GetFileResVers(), db.GetFileVers());
    char name[MAX_PATH] = {};
    db.GetName(name);
    EXPECT_STREQ(name, "obj.vdb");
}

} // namespace

TEST_F(ObjDatabase, SitesAndSubscriptionsReadBackAndEnumerationsEndWithZero)
{
    Open();
    const GUID site = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(OBJ_CODE(db.SetSite(site, "Agence Nord")), 0);
    ASSERT_EQ(OBJ_CODE(db.SetAbonnement(F_FAMILLE, site, 42)), 0);
    db.Close();
    Open();

    ASSERT_EQ(db.GetSiteNb(), 1);
    char name[64] = {};
    ASSERT_EQ(OBJ_CODE(db.GetSite(site, name)), 0);
    EXPECT_STREQ(name, "Agence Nord");
    GUID got = {};
    EXPECT_EQ(db.GetSiteInd(0, &got, name), 1);
    EXPECT_TRUE(IsEqualGUID(got, site));
    EXPECT_EQ(db.GetSiteInd(1, &got, name), 0) << "past the last entry";

    ASSERT_EQ(db.GetAbonnementNb(), 1);
    EXPECT_EQ(db.GetAbonnementLastReplication(F_FAMILLE, site), 42u);
    unsigned short file = 0;
    uint32_t last = 0;
    EXPECT_EQ(db.GetAbonnementInd(0, &file, &got, &last), 1);
    EXPECT_EQ(file, F_FAMILLE);
    EXPECT_EQ(last, 42u);
    EXPECT_EQ(db.GetAbonnementInd(1, &file, &got, &last), 0);
}
