// The questions of the accounting checks, answered through the box watcher:
// an identification number that fails its country's rule, and a free-field
// value missing from its list.
#include <cstring>

#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "cpta/f_pays.h"
#include "gxcore/failinfo.h"
#include "gxtest/boxwatch.h"
#include "pickertest.h"
#include "recordtest.h"
#include "tradebiz/auxfields.h"
#include "tradebiz/idnumbers.h"
#include "vodex/intf/vodexintf.h"

using namespace bizuitest;

namespace {

class Questions : public PickerTest {
protected:
    void Country(const char* name, const char* code)
    {
        using P = CPTA::CFPAYS;
        unsigned char image[P::IMAGE_SIZE] = {};
        std::strcpy(reinterpret_cast<char*>(image) + P::Off::PA_Intitule, name);
        std::strcpy(reinterpret_cast<char*>(image) + P::Off::PA_Code, code);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, P::FILE_NUMBER, image), 0);
    }
};

TEST_F(Questions, AnInvalidNumberIsKeptUnlessTheAnswerIsNo)
{
    Country("France", "FR");
    Country("Espagne", "ES");
    boxes.Expect("SIRET", IDYES);
    EXPECT_EQ(vxmodeltest::RaisedBy([] { CheckSiretByCountry("123456789", "France"); }),
              vxmodeltest::RAISED());
    boxes.Expect("SIRET", IDNO);
    EXPECT_EQ(vxmodeltest::RaisedBy([] { CheckSiretByCountry("123456789", "France"); }),
              vxmodeltest::RAISED(1, 0));
    boxes.Expect("identification", IDNO);
    EXPECT_EQ(vxmodeltest::RaisedBy([] { CheckPaysCode(0, "12345678A", "Espagne"); }),
              vxmodeltest::RAISED(1, 0));
    // A number of another country's rule is not questioned.
    EXPECT_EQ(CheckPaysCode(0, "12345678A", "France"), 0);
}

TEST_F(Questions, AMissingListValueIsAddedOnlyWhenTheUserAgrees)
{
    constexpr short kLines = 37;
    VodexCore::tagDEFAUXFIELD field = {};
    field.nLen = 21;
    field.nType = kAuxListText;
    std::strcpy(field.szName, "Couleur");
    ASSERT_EQ(VX_SetAuxDataStruct(CommercialDbHandle, kLines, 1, &field), 0);
    ASSERT_EQ(VX_GetAuxDataFStruct(CommercialDbHandle, kLines, 0, &field), 0);
    auto listed = [&](const char* value) {
        using L = CIAL::CFENUMLIBRECIAL;
        unsigned char key[L::IMAGE_SIZE] = {};
        const short info = static_cast<short>(field.nRank), file = kLines;
        std::memcpy(key + L::Off::N_Info, &info, 2);
        std::memcpy(key + L::Off::N_File, &file, 2);
        std::strcpy(reinterpret_cast<char*>(key) + L::Off::EL_Intitule, value);
        return VX_Acces(CommercialDbHandle, VXACC_TESTKEY, CIAL::CIELCIAL_INT::INDEX_NUMBER, key) == 0;
    };
    boxes.Expect("Jaune", IDNO);
    EXPECT_EQ(GetAuxFieldInfo(CommercialDbHandle, kLines, 0, "Jaune", 1), 0);
    EXPECT_FALSE(listed("Jaune"));
    boxes.Expect("Jaune", IDYES);
    EXPECT_EQ(GetAuxFieldInfo(CommercialDbHandle, kLines, 0, "Jaune", 1), 1);
    EXPECT_TRUE(listed("Jaune"));
}

} // namespace
