// Accounting lookups on a company made for the test: journal months and
// their read locks, centralisation entries, section segments, the fax of a
// third party, the communication dates and the identification numbers.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "companytest.h"
#include "cpta/f_compteg.h"
#include "cpta/f_comptet.h"
#include "cpta/f_contactt.h"
#include "cpta/f_ecriturec.h"
#include "cpta/f_enumanal.h"
#include "cpta/f_jmouv.h"
#include "cpta/f_journaux.h"
#include "cpta/f_pays.h"
#include "cpta/p_dossier.h"
#include "cpta/structs.h"
#include "gxcore/failinfo.h"
#include "tradebiz/acctchecks.h"
#include "tradebiz/acctcodes.h"
#include "tradebiz/idnumbers.h"
#include "tradebiz/journalmonths.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"
#include "vodex/intf/vodexintf.h"

namespace {

template <class T> void PutAt(unsigned char* image, size_t offset, T value)
{
    std::memcpy(image + offset, &value, sizeof value);
}
template <class T> T GetAt(const unsigned char* image, size_t offset)
{
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}
char* At(unsigned char* image, size_t offset)
{
    return reinterpret_cast<char*>(image) + offset;
}

class Lookups : public tradestatetest::COMPANYTEST {
protected:
    Lookups() : COMPANYTEST("tradebiz_work", "lookups") {}
    short Base() const { return AccountingDbHandle; }
    void Insert(short file, unsigned char* image)
    {
        ASSERT_EQ(VX_Acces(Base(), VXACC_INSERT, file, image), 0) << "file " << file;
    }
    std::vector<unsigned char> Month(const char* journal, PACKEDDATE month)
    {
        using J = CPTA::CFJMOUV;
        std::vector<unsigned char> image(J::IMAGE_SIZE, 0);
        std::strcpy(At(image.data(), J::Off::JO_Num), journal);
        PutAt<PACKEDDATE>(image.data(), J::Off::JM_Date, month);
        VX_Acces(Base(), VXACC_EQUAL, 112, image.data());
        return image;
    }
    uint32_t Entry(const char* journal, PACKEDDATE month, short day, const char* account, short ctype = 0,
                   short sens = 0)
    {
        using E = CPTA::CFECRITUREC;
        unsigned char image[E::IMAGE_SIZE] = {};
        std::strcpy(At(image, E::Off::JO_Num), journal);
        PutAt<PACKEDDATE>(image, E::Off::JM_Date, month);
        PutAt<short>(image, E::Off::EC_Jour, day);
        std::strcpy(At(image, E::Off::CG_Num), account);
        PutAt<short>(image, E::Off::EC_CType, ctype);
        PutAt<short>(image, E::Off::EC_Sens, sens);
        Insert(E::FILE_NUMBER, image);
        uint32_t position = 0;
        VX_GetRecordPos(Base(), E::FILE_NUMBER, &position);
        return position;
    }
};

TEST_F(Lookups, APrintedMonthIsClearedOnceAndAMissingOneMade)
{
    using J = CPTA::CFJMOUV;
    const PACKEDDATE jan = DateMake(1, 1, 2026);
    HDLARRAY made = nullptr;
    EnsureJMouv("VTE", DateMake(17, 1, 2026), &made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(HdlArrayCount(made), 1);
    HdlArrayFree(made);
    std::vector<unsigned char> month = Month("VTE", jan);
    EXPECT_EQ(GetAt<PACKEDDATE>(month.data(), J::Off::JM_Date), jan);
    PutAt<short>(month.data(), J::Off::JM_Impression, 1);
    ASSERT_EQ(VX_Acces(Base(), VXACC_REWRITE, J::FILE_NUMBER, month.data()), 0);
    EnsureJMouv("VTE", DateMake(3, 1, 2026), nullptr);
    EXPECT_EQ(GetAt<short>(Month("VTE", jan).data(), J::Off::JM_Impression), 0);
    EnsureJMouv("VTE", DateMake(4, 1, 2026), nullptr);
    uint32_t count = 0;
    VX_GetNbElem(Base(), J::FILE_NUMBER, 112, &count);
    EXPECT_EQ(count, 1u);
}

TEST_F(Lookups, OneMonthLockedForThreeEntriesIsReleasedAfterTheThird)
{
    const PACKEDDATE jan = DateMake(1, 1, 2026);
    EnsureJMouv("VTE", jan, nullptr);
    const uint32_t entries[] = {Entry("VTE", jan, 1, "411000"), Entry("VTE", jan, 2, "411000"),
                                Entry("VTE", jan, 3, "706000")};
    HDLARRAY list = nullptr;
    for (uint32_t e : entries) ASSERT_EQ(LockJMouvOfEcriture(e, &list), 0);
    ASSERT_EQ(HdlArrayCount(list), 1);
    JMOUVLOCK held;
    HdlArrayGet(list, 0, &held);
    EXPECT_EQ(held.count, 3);
    ASSERT_EQ(UnlockJMouvOfEcriture(entries[0], &list), 0);
    ASSERT_EQ(UnlockJMouvOfEcriture(entries[1], &list), 0);
    EXPECT_EQ(HdlArrayCount(list), 1);
    ASSERT_EQ(UnlockJMouvOfEcriture(entries[2], &list), 0);
    EXPECT_EQ(HdlArrayCount(list), 0);
    EXPECT_EQ(UnlockAllJMouv(&list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(Lookups, CentralisationEntriesAreBuiltAndFound)
{
    using E = CPTA::CFECRITUREC;
    using JO = CPTA::CFJOURNAUX;
    unsigned char journal[JO::IMAGE_SIZE] = {};
    std::strcpy(At(journal, JO::Off::JO_Num), "VTE");
    std::strcpy(At(journal, JO::Off::CG_Num), "411000");
    EXPECT_EQ(JournalNorme(journal), 0);
    PutAt<short>(journal, JO::Off::JO_IFRS, 1);
    EXPECT_EQ(JournalNorme(journal), 2);
    unsigned char entry[E::IMAGE_SIZE] = {};
    PutAt<PACKEDDATE>(entry, E::Off::JM_Date, DateMake(1, 2, 2026));
    PutAt<short>(entry, E::Off::EC_Sens, 1);
    std::strcpy(At(entry, E::Off::EC_Piece), "left over");
    BuildCentralisation(entry, 0, 1250.5, journal);
    EXPECT_STREQ(At(entry, E::Off::EC_Piece), "");
    EXPECT_EQ(GetAt<short>(entry, E::Off::EC_Jour), 28);
    EXPECT_EQ(GetAt<short>(entry, E::Off::EC_Sens), 1);
    EXPECT_EQ(GetAt<short>(entry, E::Off::EC_CType), 1);
    EXPECT_EQ(GetAt<short>(entry, E::Off::EC_Norme), 2);
    EXPECT_STREQ(At(entry, E::Off::CG_Num), "411000");
    EXPECT_EQ(std::string(At(entry, E::Off::EC_Intitule)).find("02/2026") != std::string::npos, true)
        << At(entry, E::Off::EC_Intitule);

    // A date after the last fiscal year's end finds its entry on that end.
    ASSERT_EQ(SetExercice(DateMake(1, 1, 2026), DateMake(30, 6, 2026), 0), 0);
    const PACKEDDATE june = DateMake(1, 6, 2026);
    Entry("VTE", june, 30, "411000", 1, 0);
    unsigned char found[E::IMAGE_SIZE] = {};
    PACKEDDATE yearEnd = 1;
    EXPECT_NE(FindCentralisation(1, found, "411000", DateMake(15, 6, 2026), &yearEnd, 0), 0u);
    EXPECT_EQ(yearEnd, DateMake(30, 6, 2026));
    EXPECT_EQ(GetAt<short>(found, E::Off::EC_Jour), 30);
    EXPECT_EQ(FindCentralisation(0, found, "411000", DateMake(15, 6, 2026), &yearEnd, 0), 0u);
    EXPECT_EQ(FindCentralisation(1, found, "401000", DateMake(15, 6, 2026), &yearEnd, 0), 0u);
    short last = 7;
    IsJMouvCentraliseLast("VTE", june, &last);
    EXPECT_EQ(last, 0);
    last = 7;
    IsJMouvCentraliseLast("ACH", june, &last);
    EXPECT_EQ(last, 7);
}

TEST_F(Lookups, SectionSegmentsAreTheAllowedValuesOfTheirLevels)
{
    using A = CPTA::CFENUMANAL;
    auto* plans = reinterpret_cast<CPTA::AnalytiqueEntry*>(CptaAnalytiqueTable);
    plans[1].A_Rupture[0].A_Lg = 3;
    plans[1].A_Rupture[2].A_Lg = 2;
    auto allow = [&](short level, const char* value) {
        unsigned char image[A::IMAGE_SIZE] = {};
        PutAt<short>(image, A::Off::N_Analytique, 2);
        PutAt<short>(image, A::Off::EA_Rupture, level);
        std::strcpy(At(image, A::Off::EA_Num), value);
        Insert(A::FILE_NUMBER, image);
    };
    allow(1, "ABC");
    allow(3, "12");
    char segment[16] = {};
    EXPECT_EQ(CheckSectionSegments(2, "ABC12", 0, segment), 0);
    EXPECT_STREQ(segment, "12");
    EXPECT_EQ(CheckSectionSegments(2, "ABC", 1, segment), 0);
    EXPECT_EQ(CheckSectionSegments(2, "ABC", 0, segment), 2368);
    EXPECT_EQ(CheckSectionSegments(2, "ABD12", 0, segment), 2368);
    EXPECT_STREQ(segment, "ABD");
    EXPECT_EQ(CheckSectionSegments(3, "anything", 0, segment), 0);
}

TEST_F(Lookups, TheFaxOfAThirdPartyFollowsThePreference)
{
    using T = CPTA::CFCOMPTET;
    using C = CPTA::CFCONTACTT;
    std::vector<unsigned char> tiers(T::IMAGE_SIZE, 0);
    std::strcpy(At(tiers.data(), T::Off::CT_Num), "CLIENT1");
    std::strcpy(At(tiers.data(), T::Off::CT_Telecopie), "0100000000");
    auto contact = [&](const char* name, short service, const char* fax) {
        unsigned char image[C::IMAGE_SIZE] = {};
        std::strcpy(At(image, C::Off::CT_Num), "CLIENT1");
        std::strcpy(At(image, C::Off::CT_Nom), name);
        PutAt<short>(image, C::Off::N_Service, service);
        std::strcpy(At(image, C::Off::CT_Telecopie), fax);
        Insert(C::FILE_NUMBER, image);
    };
    contact("Albert", 2, "");
    contact("Bernard", 1, "0200000000");
    contact("Claire", 2, "0300000000");
    char fax[32];
    const short kept = UserPrefs.secondService;
    const struct {
        short preference;
        short found;
        const char* fax;
    } cases[] = {{0, 0, ""}, {1, 1, "0100000000"}, {3, 1, "0300000000"}, {2, 1, "0200000000"}, {5, 0, ""}};
    for (const auto& c : cases) {
        UserPrefs.secondService = c.preference;
        EXPECT_EQ(GetTiersFaxNumber(tiers.data(), fax), c.found) << c.preference;
        EXPECT_STREQ(fax, c.fax) << c.preference;
    }
    UserPrefs.secondService = kept;
}

TEST_F(Lookups, CommunicationDatesAndIdentificationNumbers)
{
    using D = CPTA::CPDOSSIER;
    PutAt<short>(CptaDossierTable, D::Off::D_ComSens, 1);
    PutAt<PACKEDDATE>(CptaDossierTable, D::Off::D_DateClot, DateMake(31, 12, 2025));
    PutAt<PACKEDDATE>(CptaDossierTable, D::Off::D_ComDateSynchro, 0);
    EXPECT_EQ(IsDateOpenForComm(DateMake(1, 1, 2026)), 1);
    EXPECT_EQ(IsDateOpenForComm(DateMake(31, 12, 2025)), 0);
    PutAt<PACKEDDATE>(CptaDossierTable, D::Off::D_ComDateSynchro, DateMake(31, 3, 2026));
    EXPECT_EQ(IsDateOpenForComm(DateMake(1, 4, 2026)), 0);
    PutAt<short>(CptaDossierTable, D::Off::D_ComSens, 0);
    EXPECT_EQ(IsDateOpenForComm(DateMake(1, 4, 2026)), 1);
    EXPECT_EQ(IsDateOpenForComm(DateMake(31, 3, 2026)), 0);

    using P = CPTA::CFPAYS;
    unsigned char country[P::IMAGE_SIZE] = {};
    std::strcpy(At(country, P::Off::PA_Intitule), "France");
    std::strcpy(At(country, P::Off::PA_Code), "FR");
    Insert(P::FILE_NUMBER, country);
    // Valid, empty, another spelling of the country: no question.
    EXPECT_EQ(CheckSiretByCountry("732829320", "France"), 0);
    EXPECT_EQ(CheckSiretByCountry("73282932000074", "France"), 0);
    EXPECT_EQ(CheckSiretByCountry("", "France"), 0);
    EXPECT_EQ(CheckSiretByCountry("123", "FRANCE"), 0);
    EXPECT_EQ(CheckPaysCode(0, "123", ""), 0);
    EXPECT_EQ(CheckPaysCode(0, "123", "France"), 0);
    short counter = 0;
    for (int i = 0; i < 99; ++i) ProcessingTick(&counter);
    EXPECT_EQ(counter, 99);
    ProcessingTick(&counter);
    EXPECT_EQ(counter, 0);
}

TEST_F(Lookups, TheParentWithEntriesIsTheCandidateOfANewSubAccount)
{
    using G = CPTA::CFCOMPTEG;
    for (const char* number : {"401", "4011", "411"}) {
        unsigned char account[G::IMAGE_SIZE] = {};
        std::strcpy(At(account, G::Off::CG_Num), number);
        Insert(G::FILE_NUMBER, account);
    }
    char candidate[16] = "x";
    FindRenumberCandidate("40110001", candidate);
    EXPECT_STREQ(candidate, "");
    Entry("ACH", DateMake(1, 1, 2026), 3, "401");
    FindRenumberCandidate("40110001", candidate);
    EXPECT_STREQ(candidate, "401");
    // A journal's own account keeps its entries.
    using JO = CPTA::CFJOURNAUX;
    unsigned char journal[JO::IMAGE_SIZE] = {};
    std::strcpy(At(journal, JO::Off::JO_Num), "ACH");
    std::strcpy(At(journal, JO::Off::CG_Num), "401");
    Insert(JO::FILE_NUMBER, journal);
    FindRenumberCandidate("40110001", candidate);
    EXPECT_STREQ(candidate, "");
}

} // namespace
