// Interbank codes, company contacts, free-field values and year-end
// entries: their field checks, a value kept with its file, a year-end
// entry on a detail general account.
#include <functional>
#include <string>

#include "cpta/f_compteg.h"
#include "cpta/f_ecrituref_indexes.h"
#include "cpta/f_enumlibrecpta_indexes.h"
#include "cptarules/f_interbancaireappl.h"
#include "cptarules_test_util.h"
#include "refusal_test_util.h"

using namespace CPTA;
using namespace cptarulestest;

namespace {

using I = CFINTERBANCAIREAPPL;
using C = CFCONTACTDAPPL;
using V = CFENUMLIBRECPTAAPPL;
using F = CFECRITUREFAPPL;

class SmallFiles : public CNEWBASE {
protected:
    std::string Name() const override { return "petitsfichiers.qcx"; }

    void SetUp() override
    {
        CNEWBASE::SetUp();
        AddAccount("12000000", 0);
        AddAccount("12000001", 0);
        AddAccount("10000000", 1);
    }
    F Entry(long no, const char* account)
    {
        F f(&db);
        f.SetEF_No(no);
        f.SetEF_Date(Date(2026, 12, 31));
        f.SetCG_Num(account);
        f.SetEF_Montant(100);
        return f;
    }
    std::string Entries() { return Snapshot(db, CFECRITUREF::FILE_NUMBER); }
};

TEST_F(SmallFiles, RequiredFieldsOfTheSmallFiles)
{
    struct CASE {
        const char* what;
        std::function<void()> write;
        short code;
    };
    const CASE cases[] = {
        {"interbank code without code",
         [&] {
             I i(&db);
             i.SetIB_Intitule("Virement");
             i.Write();
         },
         kLength},
        {"interbank code without label",
         [&] {
             I i(&db);
             i.SetIB_AFB("05");
             i.Write();
         },
         kLength},
        {"contact without name",
         [&] {
             C c(&db);
             c.Initialize();
             c.Write();
         },
         kLength},
        {"free-field value without label",
         [&] {
             V v(&db);
             v.SetN_File(1);
             v.Write();
         },
         kLength},
        {"year-end entry without account",
         [&] {
             F f = Entry(1, "");
             f.Write();
         },
         kLength},
        {"year-end entry on a total account",
         [&] {
             F f = Entry(2, "10000000");
             f.Write();
         },
         27701},
        {"year-end entry on an unknown account",
         [&] {
             F f = Entry(3, "12000009");
             f.Write();
         },
         27701},
        {"interbank code",
         [&] {
             I i(&db);
             i.SetIB_AFB("5");
             i.SetIB_Intitule("Virement");
             i.Write();
         },
         0},
    };
    for (const CASE& c : cases) {
        const std::string before = Entries();
        const REFUSAL r = RefusalOf(c.write);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, 0) << c.what;
        if (c.code == 27701) {
            EXPECT_TRUE(Has(r, "n'existe pas ou n'est pas un compte de d")) << c.what << ": " << r.text;
            EXPECT_EQ(Entries(), before) << c.what;
        }
    }
}

TEST_F(SmallFiles, AYearEndEntryRewriteTestsAChangedAccount)
{
    // Stored on a total account before the rules: kept, it is not tested.
    CFECRITUREF seeded(&db);
    seeded.CopyImageFrom(Entry(1, "10000000").GetImage());
    seeded.Write();
    struct CASE {
        const char* what;
        const char* account;
        short code;
    };
    const CASE cases[] = {
        {"kept total account", "10000000", 0},
        {"a detail account", "12000001", 0},
        {"back to the total account", "10000000", 27701},
    };
    for (const CASE& c : cases) {
        F f(&db);
        IndexOf<CIEF_EFNO>(db).ReadEqual(f, 1L);
        f.SetCG_Num(c.account);
        f.SetEF_Intitule(c.what);
        const std::string before = Entries();
        const REFUSAL r = RefusalOf([&] { f.Update(); });
        EXPECT_EQ(r.code, c.code) << c.what;
        if (c.code) {
            EXPECT_TRUE(Has(r, c.account)) << c.what << ": " << r.text;
            EXPECT_EQ(Entries(), before) << c.what;
        }
    }
}

TEST_F(SmallFiles, AFreeFieldValueStaysWithItsFile)
{
    V v(&db);
    v.SetN_File(1);
    v.SetN_Info(2);
    v.SetEL_Intitule("Nord");
    v.Write();
    struct CASE {
        const char* what;
        std::function<void(V&)> set;
        short code;
    };
    const CASE cases[] = {
        {"another file", [](V& r) { r.SetN_File(2); }, 27886},
        {"another free field", [](V& r) { r.SetN_Info(3); }, 0},
    };
    for (const CASE& c : cases) {
        V r(&db);
        IndexOf<CIELCPTA_INT>(db).First(&r);
        c.set(r);
        const std::string before = Snapshot(db, CFENUMLIBRECPTA::FILE_NUMBER);
        const REFUSAL x = RefusalOf([&] { r.Update(); });
        EXPECT_EQ(x.code, c.code) << c.what;
        if (c.code) {
            EXPECT_EQ(x.text, Ansi("Le fichier d'une valeur d'information libre ne peut pas être modifié !"));
            EXPECT_EQ(Snapshot(db, CFENUMLIBRECPTA::FILE_NUMBER), before) << c.what;
        }
    }
}

TEST_F(SmallFiles, SettersRefuseWithoutStoring)
{
    struct CASE {
        const char* what;
        std::function<void(I&, C&, F&)> set;
        short code;
        unsigned short field;
    };
    const CASE cases[] = {
        {"interbank code of three digits", [](I& i, C&, F&) { i.SetIB_AFB("123"); }, kLength, 17409},
        {"interbank code with a letter", [](I& i, C&, F&) { i.SetIB_AFB("A1"); }, kCoher, 17409},
        {"direction 2", [](I& i, C&, F&) { i.SetIB_Sens(2); }, kCoher, 17412},
        {"payment method 31", [](I& i, C&, F&) { i.SetN_Reglement(31); }, kCoher, 17413},
        {"department 0", [](I&, C& c, F&) { c.SetN_Service(0); }, kCoher, 18435},
        {"department 31", [](I&, C& c, F&) { c.SetN_Service(31); }, kCoher, 18435},
        {"no date", [](I&, C&, F& f) { f.SetEF_Date(0); }, kCoher, 19714},
        {"document in lower case", [](I&, C&, F& f) { f.SetEF_Piece("od1"); }, kCoher, 19715},
        {"account with a letter first", [](I&, C&, F& f) { f.SetCG_Num("A120"); }, kCoher, 19716},
        {"entry direction 2", [](I&, C&, F& f) { f.SetEF_Sens(2); }, kCoher, 19718},
        {"amount 0.000001", [](I&, C&, F& f) { f.SetEF_Montant(0.000001); }, kCoher, 19719},
        {"type 2", [](I&, C&, F& f) { f.SetEF_Type(2); }, kCoher, 19720},
    };
    for (const CASE& c : cases) {
        I i(&db);
        C k(&db);
        k.Initialize();
        F f = Entry(1, "12000000");
        const std::string before = ImageOf(i) + ImageOf(k) + ImageOf(f);
        const REFUSAL r = RefusalOf([&] { c.set(i, k, f); });
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.field, c.field) << c.what;
        EXPECT_EQ(ImageOf(i) + ImageOf(k) + ImageOf(f), before) << c.what;
    }
    I i(&db);
    i.SetIB_AFB("7");
    C k(&db);
    k.SetCD_Nom("Durand");
    k.Initialize();
    EXPECT_EQ(k.GetN_Service(), 1);
    EXPECT_STREQ(k.GetCD_Nom(), "");
    k.SetN_Service(30);
}

} // namespace
