// The customer discounts, accounts and document models of a family: the
// detail family they need, the accounts they name while an accounting base
// is linked, and deletes that only hold the family.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "cial/f_famclient_indexes.h"
#include "cial/f_famille_indexes.h"
#include "cial/f_modele.h"
#include "cialrules/f_famclientappl.h"
#include "cialrules/f_famcomptaappl.h"
#include "cialrules/f_famfournissappl.h"
#include "cialrules/f_fammodeleappl.h"
#include "cpta/f_comptet.h"
#include "cpta/f_taxe.h"
#include "rules_test_util.h"
#include "vodex/intf/objfile.h"

using namespace rulestest;

namespace {

class FamilyRecords : public NEWCIALBASE {
protected:
    void SetUp() override
    {
        NEWCIALBASE::SetUp();
        AddFamily("DET", 0);
        AddFamily("GRP", 1);
        AddFamily("CENT", 2);
    }
    void AddFamily(const char* code, short type)
    {
        CIAL::CFFAMILLE f(&db);
        f.SetFA_CodeFamille(code);
        f.SetFA_Type(type);
        f.SetFA_Intitule(code);
        f.Write();
    }
    long AddModel()
    {
        CIAL::CFMODELE m(&db);
        m.SetMO_Intitule("Facture");
        m.Write();
        return m.GetMO_No();
    }
    RAISED WriteClient(const char* family, const char* account, double discount)
    {
        CFFAMCLIENTAPPL r(&db);
        r.SetFA_CodeFamille(family);
        r.SetCT_Num(account);
        r.SetFC_Remise(discount);
        return RaisedBy([&] { r.Write(); });
    }
    RAISED WriteCompta(const char* family, const char* tax2)
    {
        CFFAMCOMPTAAPPL r(&db);
        r.SetFA_CodeFamille(family);
        r.SetFCP_Champ(1);
        r.SetCPT_Taxe2(tax2);
        return RaisedBy([&] { r.Write(); });
    }
    RAISED WriteModele(const char* family, long model)
    {
        CFFAMMODELEAPPL r(&db);
        r.SetFA_CodeFamille(family);
        r.SetMO_No(model);
        return RaisedBy([&] { r.Write(); });
    }
};

TEST_F(FamilyRecords, EachNeedsADetailFamilyOfExactlyItsCode)
{
    const long model = AddModel();
    struct CASE {
        const char* what;
        std::function<RAISED(const char*)> write;
        short file;
    };
    const CASE cases[] = {
        {"discount", [&](const char* f) { return WriteClient(f, "CLI1", 5); }, CFFAMCLIENTAPPL::FILE_NUMBER},
        {"accounts", [&](const char* f) { return WriteCompta(f, "T2"); }, CFFAMCOMPTAAPPL::FILE_NUMBER},
        {"model", [&](const char* f) { return WriteModele(f, model); }, CFFAMMODELEAPPL::FILE_NUMBER},
    };
    for (const CASE& c : cases) {
        for (const char* family : {"GRP", "CENT", "DE", "NONE"}) {
            RAISED raised = c.write(family);
            EXPECT_EQ(raised.code, 2810) << c.what << " " << family;
            EXPECT_NE(raised.text.find(family), std::string::npos) << raised.text;
        }
        EXPECT_EQ(Count(c.file), 0u) << c.what;
        EXPECT_EQ(c.write("DET").code, 0) << c.what;
        EXPECT_EQ(Count(c.file), 1u) << c.what;
    }
}

TEST_F(FamilyRecords, ADiscountIsAboveZeroForAnAccountAndAccountsAreNotAllEmpty)
{
    for (double discount : {0.0, -1.0, 0.000001})
        EXPECT_TRUE(RefusedOn(WriteClient("DET", "CLI1", discount), CFFAMCLIENTAPPL::Id::FC_Remise))
            << discount;
    EXPECT_TRUE(RefusedOn(WriteClient("DET", "", 5), CFFAMCLIENTAPPL::Id::CT_Num));
    RAISED empty = WriteCompta("DET", "");
    EXPECT_EQ(empty.code, GXCore::VXERR_COHER);
    EXPECT_EQ(empty.field, 0);
    EXPECT_EQ(WriteModele("DET", 99).code, 2462);
    EXPECT_EQ(Count(CFFAMCLIENTAPPL::FILE_NUMBER) + Count(CFFAMCOMPTAAPPL::FILE_NUMBER) +
                  Count(CFFAMMODELEAPPL::FILE_NUMBER),
              0u);
    // No accounting base: the account is taken as it is.
    EXPECT_EQ(WriteClient("DET", "NULLEPART", 0.5).code, 0);
}

TEST_F(FamilyRecords, ADeleteHoldsTheFamilyOnlyWhileItIsThere)
{
    ASSERT_EQ(WriteClient("DET", "CLI1", 5).code, 0);
    ASSERT_EQ(WriteCompta("DET", "T2").code, 0);
    CIAL::CFFAMILLE family(&db);
    dynamic_cast<CIAL::CIFA_CODE&>(db.GetIndex(CIAL::CIFA_CODE::INDEX_NUMBER)).ReadEqual(family, "DET", 0);
    family.Delete();
    CFFAMCLIENTAPPL client(&db);
    client.First(db.GetIndex(CIAL::CIFC_FAMCLI::INDEX_NUMBER));
    client.SetFA_CodeFamille("CENT"); // edited: the stored record is deleted
    client.Delete();
    EXPECT_EQ(Count(CFFAMCLIENTAPPL::FILE_NUMBER), 0u);
}

TEST_F(FamilyRecords, SettersRefuseWithTheTableText)
{
    CFFAMCOMPTAAPPL c(&db);
    using C = CFFAMCOMPTAAPPL;
    struct CASE {
        std::function<void()> set;
        unsigned short field;
    };
    const CASE cases[] = {
        {[&] { c.SetFA_CodeFamille("de"); }, C::Id::FA_CodeFamille},
        {[&] { c.SetFCP_Type(3); }, C::Id::FCP_Type},
        {[&] { c.SetFCP_Champ(0); }, C::Id::FCP_Champ},
        {[&] { c.SetCPT_CompteG("41A000"); }, C::Id::CPT_CompteG},
        {[&] { c.SetCPT_CompteA("a1"); }, C::Id::CPT_CompteA},
        {[&] { c.SetCPT_Taxe3("t1"); }, C::Id::CPT_Taxe3},
        {[&] { c.SetFCP_TypeFacture(-1); }, C::Id::FCP_TypeFacture},
    };
    for (const CASE& k : cases) {
        RAISED raised = RaisedBy(k.set);
        EXPECT_TRUE(RefusedOn(raised, k.field)) << k.field;
        EXPECT_FALSE(raised.text.empty()) << k.field;
    }
    c.SetCPT_CompteG("411ABC");
    CFFAMMODELEAPPL m(&db);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { m.SetFM_Domaine(6); }), CFFAMMODELEAPPL::Id::FM_Domaine));
    CFFAMCLIENTAPPL k(&db);
    EXPECT_TRUE(RefusedOn(RaisedBy([&] { k.SetCT_Num("123456789012345678"); }), CFFAMCLIENTAPPL::Id::CT_Num));
}

class FamilyRecordsLinked : public WITHCPTA<FamilyRecords> {
protected:
    void SetUp() override
    {
        FamilyRecords::SetUp();
        CreateCpta();
        AddThirdParty("CLI1", 0);
        AddThirdParty("FOUR1", 1);
        CPTA::CFTAXE tax(&cpta);
        tax.SetTA_Code("T2");
        tax.Write();
        db.AttachCptaBase(&cpta);
    }
};

TEST_F(FamilyRecordsLinked, AccountsAndTaxCodesMustExistInTheLinkedBase)
{
    for (const char* account : {"FOUR1", "CLI", "NULLEPART"}) {
        RAISED raised = WriteClient("DET", account, 5);
        EXPECT_EQ(raised.code, 2811) << account;
        EXPECT_NE(raised.text.find(account), std::string::npos) << raised.text;
    }
    RAISED tax = WriteCompta("DET", "T9");
    EXPECT_EQ(tax.code, 2816);
    EXPECT_NE(tax.text.find("T9"), std::string::npos) << tax.text;
    CFFAMCOMPTAAPPL general(&db);
    general.SetFA_CodeFamille("DET");
    general.SetFCP_Champ(2);
    general.SetCPT_CompteG("701000");
    EXPECT_EQ(RaisedBy([&] { general.Write(); }).code, 2814);
    EXPECT_EQ(Count(CFFAMCLIENTAPPL::FILE_NUMBER) + Count(CFFAMCOMPTAAPPL::FILE_NUMBER), 0u);
    EXPECT_EQ(WriteClient("DET", "CLI1", 5).code, 0);
    EXPECT_EQ(WriteCompta("DET", "T2").code, 0);
}

TEST_F(FamilyRecordsLinked, ASupplierRowNamesASupplierAccountWhenNew)
{
    CFFAMFOURNISSAPPL row(&db);
    row.SetFA_CodeFamille("DET");
    row.SetCT_Num("CLI1"); // a customer, not a supplier
    RAISED raised = RaisedBy([&] { row.Write(); });
    EXPECT_EQ(raised.code, 2811);
    EXPECT_NE(raised.text.find("CLI1"), std::string::npos) << raised.text;
    EXPECT_EQ(Count(CFFAMFOURNISSAPPL::FILE_NUMBER), 0u);
    row.SetCT_Num("FOUR1");
    row.Write();
    // The account is not tested again on a rewrite.
    CPTA::CFCOMPTET account(&cpta);
    ASSERT_TRUE(cpta.ReadCompteTNearest("FOUR1", 1, &account));
    account.Delete();
    row.SetFF_DelaiAppro(3);
    EXPECT_EQ(RaisedBy([&] { row.Update(); }).code, 0);
}

} // namespace
