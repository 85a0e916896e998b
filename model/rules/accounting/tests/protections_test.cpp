// Users of the accounting base: their setters, rights held to an existing
// user other than the reserved one, and what keeps a user.
#include "cpta/f_eprotcpta_indexes.h"
#include "cpta/f_protcpta_indexes.h"
#include "cptarules/f_protcptaappl.h"
#include "gxtk/base/restext.h"
#include "modelbase_test_util.h"

using namespace CPTA;
using namespace modelstest;

namespace {

using PR = CFPROTCPTAAPPL;
using EP = CFEPROTCPTAAPPL;

class Utilisateurs : public CACCOUNTBASE {
protected:
    std::string Name() const override { return "utilisateurs.qcx"; }

    void SetUp() override
    {
        CACCOUNTBASE::SetUp();
        char name[kResTextSize] = {};
        reserved = ResGetString(28903, name);
        SeedUser(reserved.c_str());
        SeedUser("Marie");
        SeedUser("Paul");
    }
    void SeedUser(const char* name)
    {
        Seed<CFPROTCPTA>(db, [&](CFPROTCPTA& u) { u.SetPR_Nom(name); });
    }
    void SeedRight(const char* name, short menu)
    {
        Seed<CFEPROTCPTA>(db, [&](CFEPROTCPTA& r) {
            r.SetPR_Nom(name);
            r.SetEP_Menu(menu);
        });
    }
    REFUSAL DeleteUser(const char* name)
    {
        PR u(&db);
        IndexOf<CIPRCPTA_NOM>(db).ReadEqual(u, name);
        return RefusalOf([&] { u.Delete(); });
    }
    std::string Users() { return Snapshot(db, CFPROTCPTA::FILE_NUMBER); }
    std::string Rights() { return Snapshot(db, CFEPROTCPTA::FILE_NUMBER); }

    std::string reserved;
};

TEST_F(Utilisateurs, SettersRefuseWhatTheFieldsCannotHold)
{
    CheckSetters<PR>(db, {
                             {"password of 5", [](PR& u) { u.SetPR_Pwd("ABCDE"); }, PR::Id::PR_Pwd, kLength},
                             {"password of 4", [](PR& u) { u.SetPR_Pwd("ABCD"); }, 0, 0},
                         });
    CheckSetters<EP>(db, {
                             {"menu 0", [](EP& r) { r.SetEP_Menu(0); }, EP::Id::EP_Menu, kCoher},
                             {"menu -5", [](EP& r) { r.SetEP_Menu(-5); }, 0, 0},
                             {"type 3", [](EP& r) { r.SetEP_Type(3); }, EP::Id::EP_Type, kCoher},
                             {"type -1", [](EP& r) { r.SetEP_Type(-1); }, EP::Id::EP_Type, kCoher},
                             {"type 2", [](EP& r) { r.SetEP_Type(2); }, 0, 0},
                         });
}

TEST_F(Utilisateurs, ARightBelongsToAnExistingUserOtherThanTheReservedOne)
{
    EXPECT_FALSE(reserved.empty());
    const struct {
        std::string user;
        REFUSAL refusal;
    } cases[] = {
        {"", Coher(kLength)},
        {"Jean", Msg(27852, "L'utilisateur Jean n'existe pas !")},
        {"MARIE", Msg(27852, "L'utilisateur MARIE n'existe pas !")},
        {"Mar", Msg(27852, "L'utilisateur Mar n'existe pas !")},
        {reserved, Msg(27853, "Cet utilisateur ne peut pas recevoir de droits !")},
        {"Marie", {}},
    };
    for (const auto& c : cases) {
        EP r(&db);
        r.SetPR_Nom(c.user.c_str());
        r.SetEP_Menu(100);
        r.SetEP_Type(1);
        const std::string before = Rights();
        EXPECT_EQ(RefusalOf([&] { r.Write(); }), c.refusal) << c.user;
        if (c.refusal.code) {
            EXPECT_EQ(Rights(), before) << c.user;
        }
    }
    PR u(&db);
    u.SetPR_Nom("");
    EXPECT_EQ(RefusalOf([&] { u.Write(); }), Coher(kLength));
}

TEST_F(Utilisateurs, AUserWithRightsAndTheReservedUserAreKept)
{
    SeedRight("Marie", 100);
    const std::string before = Users();
    EXPECT_EQ(DeleteUser(reserved.c_str()), Msg(27851, "Cet utilisateur ne peut pas être supprimé !"));
    EXPECT_EQ(DeleteUser("Marie"),
              Msg(27850, "L'utilisateur Marie a des droits : il ne peut pas être supprimé !"));
    EXPECT_EQ(Users(), before);
    EXPECT_EQ(DeleteUser("Paul"), REFUSAL{});

    EP r(&db);
    IndexOf<CIEPCPTA_NOM>(db).ReadEqual(r, "Marie", 100);
    r.SetEP_Type(2);
    EXPECT_EQ(RefusalOf([&] { r.Update(); }), REFUSAL{});
    EXPECT_EQ(RefusalOf([&] { r.Delete(); }), REFUSAL{});
    EXPECT_EQ(DeleteUser("Marie"), REFUSAL{});

    // A right whose user is gone can be neither rewritten nor deleted.
    SeedRight("Absent", 7);
    const std::string rights = Rights();
    IndexOf<CIEPCPTA_NOM>(db).ReadEqual(r, "Absent", 7);
    EXPECT_EQ(RefusalOf([&] { r.Update(); }).code, kNotFound);
    IndexOf<CIEPCPTA_NOM>(db).ReadEqual(r, "Absent", 7);
    EXPECT_EQ(RefusalOf([&] { r.Delete(); }).code, kNotFound);
    EXPECT_EQ(Rights(), rights);
}

} // namespace
