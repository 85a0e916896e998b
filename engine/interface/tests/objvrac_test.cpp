// Parameter records of the object API: hooks in order around the write,
// the old value inside the hooks, a failing before-hook that leaves the
// base unchanged, attached locks released on every path.
#include <memory>

#include "obj_test_util.h"

using namespace objtest;

namespace {

class ObjVrac : public COBJBASE {
protected:
    CPDOSSIER& Dossier() { return static_cast<CPDOSSIER&>(db.GetVrac(P_DOSSIER)); }
    std::string Stored()
    {
        std::unique_ptr<CVXVRAC> v(db.CreateVrac(P_DOSSIER));
        v->Read();
        return static_cast<CPDOSSIER&>(*v).m.raison;
    }
    void Put(const char* text)
    {
        Dossier().Clear();
        std::strcpy(Dossier().m.raison, text);
    }
};

TEST_F(ObjVrac, WriteRunsItsHooksInOrderAndTheOldValueIsTheStoredOne)
{
    Open();
    Put("Un");
    Dossier().Write();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"V.ValidFields", "V.BeforeWrite", "V.AfterWrite"}));
    EXPECT_EQ(Stored(), "Un");

    Put("Deux");
    std::string before, after;
    OnHook() = [&](const std::string& name) {
        if (name == "V.BeforeWrite") before = Dossier().Old().m.raison;
        if (name == "V.AfterWrite") after = Dossier().Old().m.raison;
    };
    Dossier().Write();
    EXPECT_EQ(before, "Un");
    EXPECT_EQ(after, "Deux");
}

TEST_F(ObjVrac, AFailingBeforeHookLeavesTheBaseUnchangedAndReleasesTheLocks)
{
    Open();
    Put("Un");
    Dossier().Write();

    CVXLOCK* lock = Dossier().CreateLock(3, 0);
    Dossier().AddLock(lock);
    EXPECT_EQ(lock->GetUseCount(), 2);
    Put("Deux");
    FailIn() = "V.BeforeWrite";
    EXPECT_EQ(OBJ_CODE(Dossier().Write()), HOOKFAIL);
    EXPECT_EQ(lock->GetUseCount(), 1);
    lock->Release();
    EXPECT_EQ(Stored(), "Un");
    EXPECT_EQ(std::string(Dossier().m.raison), "Deux");
}

TEST_F(ObjVrac, DeleteRemovesTheRecordAndAParameterRecordNotStoredIsNotRead)
{
    Open();
    EXPECT_FALSE(Dossier().Exist());
    EXPECT_STREQ(Dossier().m.raison, "");
    Put("Un");
    Dossier().m.nb = 12;
    Dossier().Write();
    db.Close();
    Open();
    EXPECT_STREQ(Dossier().m.raison, "Un");
    EXPECT_EQ(Dossier().m.nb, 12);

    Journal().clear();
    Dossier().Delete();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"V.BeforeDelete", "V.AfterDelete"}));
    EXPECT_FALSE(Dossier().Exist());
}

TEST_F(ObjVrac, AnUnboundParameterRecordRefusesAfterReleasingItsLocks)
{
    CPDOSSIER loose(P_DOSSIER, nullptr);
    EXPECT_EQ(OBJ_CODE(loose.CreateLock(1, 0)), -2430);
    CVXLOCK* lock = loose.CreateLock(3, 0);
    loose.AddLock(lock);
    EXPECT_EQ(OBJ_CODE(loose.Delete()), -2013);
    EXPECT_EQ(lock->GetUseCount(), 1);
    lock->Release();
    EXPECT_EQ(OBJ_CODE(loose.Read()), -2013);
    EXPECT_EQ(OBJ_CODE(loose.GetDatabase()), -2013);
    EXPECT_EQ(loose.GetVracNum(), P_DOSSIER);

    Open();
    loose.AttachDatabase(db);
    std::strcpy(loose.m.raison, "Lie");
    loose.Write();
    EXPECT_EQ(Stored(), "Lie");
}

TEST_F(ObjVrac, AssignmentCopiesTheImageOnly)
{
    Open();
    CPDOSSIER other(P_DOSSIER, &db);
    std::strcpy(other.m.raison, "Autre");
    Dossier() = other;
    EXPECT_STREQ(Dossier().m.raison, "Autre");
    Dossier() = Dossier();
    EXPECT_STREQ(Dossier().m.raison, "Autre");
    EXPECT_EQ(Dossier().GetVracNum(), P_DOSSIER);
}

} // namespace
