// Document types, durations and the records read by key, on a company made
// for the test.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_depot.h"
#include "cial/f_docentete.h"
#include "cial/f_famcompta.h"
#include "cial/f_glossaire.h"
#include "cial/p_orgaven.h"
#include "cial/p_parametrecial.h"
#include "companytest.h"
#include "cpta/f_comptet.h"
#include "gxtk/text/numformat.h"
#include "tradebiz/doctypes.h"
#include "tradebiz/durations.h"
#include "tradebiz/records.h"
#include "tradestate/cialcache.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

template <class T> void Put(unsigned char* image, size_t at, T value)
{
    std::memcpy(image + at, &value, sizeof value);
}

class DocTypes : public ::testing::Test {
protected:
    void TearDown() override { ClearCommercialParameterCache(); }
    static void Statuses(short block, short entered, short confirmed, short validated)
    {
        using O = CIAL::CPORGAVEN;
        unsigned char* b = OrgaVenTable + block * 292;
        Put<short>(b, O::Off::D_Saisie, entered);
        Put<short>(b, O::Off::D_Confirme, confirmed);
        Put<short>(b, O::Off::D_Valide, validated);
    }
};

TEST_F(DocTypes, BlocksAndTypesMapBothWays)
{
    struct {
        short domain, block, type;
    } cases[] = {{0, 3, 3},  {0, 7, 6},  {0, 9, 7},  {1, 0, 10}, {1, 8, 16},
                 {1, 9, 17}, {2, 5, 25}, {4, 2, 42}, {3, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetDocTypeOfKindIndex(c.domain, c.block), c.type) << c.domain << c.block;
    EXPECT_EQ(GetDocKindIndex(6, 1), 7);
    EXPECT_EQ(GetDocKindIndex(6, 5), 0);
}

TEST_F(DocTypes, AStatusNeedsItsFlagAndTheUsersRight)
{
    EXPECT_EQ(GetDocDefaultStatut(1, 0), -1);
    EXPECT_EQ(IsDocStatutAllowed(22, 2, 0), 1); // stock: always
    Statuses(6, 0, 1, 1);
    EXPECT_EQ(GetDocDefaultStatut(6, 0), 1);
    EXPECT_EQ(IsDocStatutAllowed(6, 2, 0), 1);
    EXPECT_EQ(IsDocStatutAllowed(6, 3, 0), 0);
    EXPECT_EQ(DocConfirmFunction(44), 12553);
    EXPECT_EQ(DocValidateFunction(44), 12560);
}

TEST_F(DocTypes, SmallTablesOfTheTypes)
{
    EXPECT_EQ(GetInvoiceCategoryKind(14, 0), 1);
    EXPECT_EQ(GetInvoiceCategoryKind(15, 1), 2);
    EXPECT_EQ(GetInvoiceCategoryKind(6, 2), 2);
    EXPECT_EQ(GetInvoiceCategoryKind(6, 3), 0);
    EXPECT_EQ(GetMvtStockSign(4), 1);
    EXPECT_EQ(GetMvtStockSign(3), -1);
    EXPECT_EQ(GetMvtStockSign(0), 0);
    Put<short>(InterneTable, 2 * 364 + 66, 3);
    EXPECT_EQ(GetInterneMvtStock(42), 3);
    EXPECT_EQ(GetInterneMvtStock(46), -1);
    EXPECT_STREQ(DocTypeConstants[33].name, "DIT_ARCHIVE");
    EXPECT_EQ(DocTypeConstants[33].value, 46);
    EXPECT_EQ(DocTypeConstants[26].value, 30);
}

class Company : public tradestatetest::COMPANYTEST {
protected:
    Company() : COMPANYTEST("tradebiz_work", "records") {}
};

TEST_F(Company, TheNamesOfTypesAndStatusesComeFromTheirLists)
{
    char out[256] = "x";
    EXPECT_STREQ(GetDocStatutName(20, 2, out), "");
    EXPECT_STREQ(GetDocStatutName(8, 0, out), "");
    EXPECT_STREQ(GetDocStatutName(3, 0, out), "Saisi");
    EXPECT_STREQ(GetDocTypeName(0, 6, 1, out), "Facture de retour");
    EXPECT_STREQ(GetDocTypeName(0, 30, 0, out), "Ticket");
    EXPECT_STREQ(GetDocTypeName(1, 16, 2, out), "Facture d'avoir");
    EXPECT_STREQ(GetDocTypeName(2, 26, 0, out), "Bon de fabrication");
    std::strcpy(out, "inchangé");
    EXPECT_STREQ(GetDocTypeName(0, 6, 5, out), "inchangé");
}

TEST_F(Company, IntrastatDefaultsFollowTheTypeAndOrigin)
{
    struct {
        short type, origin, regime, transaction;
    } cases[] = {{0, 0, 21, 11},  {4, 0, 25, 21},  {6, 2, 25, 21},  {7, 3, 21, 11}, {9, 0, 0, 0},
                 {12, 0, 11, 11}, {16, 2, 25, 21}, {17, 0, 11, 11}, {18, 0, 0, 0},  {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        CIAL::CFDOCENTETE h(&Cial());
        h.SetDO_Type(c.type);
        h.SetDO_Provenance(c.origin);
        SetDocEnteteIntrastatDefaults(h);
        EXPECT_EQ(h.GetDO_Regime(), c.regime) << c.type;
        EXPECT_EQ(h.GetDO_Transaction(), c.transaction) << c.type;
    }
}

TEST_F(Company, DurationsInTheFilesUnit)
{
    TIMEOFDAY t;
    HoursToTime(&t, 1.5);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 30);
    EXPECT_EQ(t.seconds, 0);
    MinutesToTime(&t, 90.5);
    EXPECT_EQ(t.hours, 1);
    EXPECT_EQ(t.minutes, 30);
    EXPECT_EQ(t.seconds, 30);
    EXPECT_EQ(TimeToSeconds(&t), 5430);
    char out[64];
    const TIMEOFDAY ninety = {0, 30, 1};
    const TIMEOFDAY zero = {0, 0, 0};
    struct {
        short unit;
        const TIMEOFDAY* time;
        std::string text;
    } cases[] = {{0, &ninety, std::string("1") + LocaleGetSettings()->decimalSep + "5"},
                 {1, &ninety, "90"},
                 {2, &zero, ""},
                 {0, &zero, ""}};
    for (const auto& c : cases) {
        Put<short>(ParametreCialTable, CIAL::CPPARAMETRECIAL::Off::P_UniteTemps, c.unit);
        EXPECT_EQ(FormatDuration(c.time, out), c.text) << c.unit;
    }
    Put<short>(ParametreCialTable, CIAL::CPPARAMETRECIAL::Off::P_UniteTemps, 2);
    EXPECT_NE(std::string(FormatDuration(&ninety, out)), "");
}

TEST_F(Company, RecordsAreReadExactlyOrZeroed)
{
    using DEPOT = CIAL::CFDEPOT;
    std::vector<unsigned char> image(DEPOT::IMAGE_SIZE, 0xCC);
    EXPECT_EQ(ReadDepotByNo(image.data(), 0), 1);
    EXPECT_EQ(image, std::vector<unsigned char>(DEPOT::IMAGE_SIZE, 0));
    CIAL::CFDEPOT d(&Cial());
    d.SetDE_No(7);
    d.SetDE_Intitule("Entrepôt");
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, d.FILE_NUMBER, d.GetImage()), 0);
    EXPECT_EQ(ReadDepotByNo(image.data(), 7), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(image.data()) + DEPOT::Off::DE_Intitule, "Entrepôt");
    std::fill(image.begin(), image.end(), 0xCC);
    EXPECT_EQ(ReadDepotByIntitule(image.data(), "Entrepôt"), 0);
    EXPECT_EQ(ReadDepotByIntitule(image.data(), "Entrepot"), 1);
    EXPECT_EQ(image, std::vector<unsigned char>(DEPOT::IMAGE_SIZE, 0));

    // A purchase category reads the family's record of domain 1.
    using FC = CIAL::CFFAMCOMPTA;
    CIAL::CFFAMCOMPTA f(&Cial());
    f.SetFA_CodeFamille("VIS");
    f.SetFCP_Type(1);
    f.SetFCP_Champ(3);
    f.SetFCP_TypeFacture(0);
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, f.FILE_NUMBER, f.GetImage()), 0);
    std::vector<unsigned char> fc(FC::IMAGE_SIZE, 0);
    EXPECT_EQ(ReadFamComptaByCategory(12, 0, "VIS", fc.data()), 0);
    EXPECT_EQ(ReadFamComptaByCategory(2, 0, "VIS", fc.data()), 1);

    EXPECT_EQ(DuplicateGlossaire(0), 0);
    CIAL::CFGLOSSAIRE g(&Cial());
    g.SetGL_No(0);
    ASSERT_EQ(VX_Acces(CommercialDbHandle, VXACC_INSERT, g.FILE_NUMBER, g.GetImage()), 0);
    const long first = g.GetGL_No();
    const long copy = DuplicateGlossaire(first);
    EXPECT_NE(copy, 0);
    EXPECT_NE(copy, first);
    EXPECT_EQ(DuplicateGlossaire(first + 100), 0);
}

TEST_F(Company, AccountsAreFoundWithOrWithoutTheirImage)
{
    CPTA::CFCOMPTET t(&Cpta());
    t.SetCT_Num("CLIENT1");
    t.SetCT_Intitule("Client un");
    ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, t.FILE_NUMBER, t.GetImage()), 0);
    EXPECT_EQ(FindComptetByNum("CLIENT1", nullptr), 1);
    EXPECT_EQ(FindComptetByNum("CLIENT2", nullptr), 0);
    std::vector<unsigned char> image(CPTA::CFCOMPTET::IMAGE_SIZE, 0xCC);
    EXPECT_EQ(FindComptetByNum("CLIENT", image.data()), 0);
    EXPECT_EQ(image, std::vector<unsigned char>(image.size(), 0));
    EXPECT_EQ(FindComptetByNum("CLIENT1", image.data()), 1);
    EXPECT_STREQ(reinterpret_cast<char*>(image.data()) + CPTA::CFCOMPTET::Off::CT_Intitule, "Client un");
    EXPECT_EQ(ReadComptetByNum(image.data(), "CLIENT1", 0), 0);

    char text[] = "12,5,3";
    EXPECT_EQ(DecimalCommaToPoint(text), 2);
    EXPECT_STREQ(text, "12.5,3");
    char none[] = "125";
    EXPECT_EQ(DecimalCommaToPoint(none), -1);
}

} // namespace
