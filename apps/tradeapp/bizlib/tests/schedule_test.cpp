// A document's payment schedule from its third party's terms and from a
// payment-terms model, on a company made for the test.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "cial/f_docentete.h"
#include "cial/f_docregl.h"
#include "companytest.h"
#include "cpta/f_emodeler.h"
#include "cpta/f_reglementt.h"
#include "tradebiz/duedates.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

using H = CIAL::CFDOCENTETE;
using R = CIAL::CFDOCREGL;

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

REGLEMENTCOND Term(short kind, double value, short days, short method)
{
    REGLEMENTCOND c = {};
    c.N_Reglement = method;
    c.RT_NbJour = days;
    c.RT_TRepart = kind;
    c.RT_VRepart = value;
    return c;
}

class Schedule : public tradestatetest::COMPANYTEST {
protected:
    Schedule() : COMPANYTEST("tradebiz_work", "schedule") {}
    void TiersTerm(const char* tiers, const REGLEMENTCOND& c)
    {
        using T = CPTA::CFREGLEMENTT;
        unsigned char image[T::IMAGE_SIZE] = {};
        std::strcpy(reinterpret_cast<char*>(image) + T::Off::CT_Num, tiers);
        std::memcpy(image + T::Off::N_Reglement, &c, sizeof c);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, T::FILE_NUMBER, image), 0);
    }
    void ModelTerm(long model, const REGLEMENTCOND& c)
    {
        using M = CPTA::CFEMODELER;
        unsigned char image[M::IMAGE_SIZE] = {};
        PutAt<long>(image, M::Off::MR_No, model);
        std::memcpy(image + M::Off::N_Reglement, &c, sizeof c);
        ASSERT_EQ(VX_Acces(AccountingDbHandle, VXACC_INSERT, M::FILE_NUMBER, image), 0);
    }
    std::vector<unsigned char> Header(const char* piece, short provenance, long model = 0)
    {
        std::vector<unsigned char> h(H::IMAGE_SIZE, 0);
        PutAt<short>(h.data(), H::Off::DO_Type, 6);
        std::strcpy(reinterpret_cast<char*>(h.data()) + H::Off::DO_Piece, piece);
        PutAt<PACKEDDATE>(h.data(), H::Off::DO_Date, DateMake(10, 3, 2026));
        std::strcpy(reinterpret_cast<char*>(h.data()) + H::Off::DO_Tiers, "CLIENT1");
        PutAt<short>(h.data(), H::Off::DO_Provenance, provenance);
        PutAt<long>(h.data(), H::Off::MR_No, model);
        return h;
    }
    std::vector<std::vector<unsigned char>> Entries(const char* piece)
    {
        std::vector<std::vector<unsigned char>> out;
        std::vector<unsigned char> e(R::IMAGE_SIZE, 0);
        VX_Acces(CommercialDbHandle, VXACC_FIRST, 140, e.data());
        while (!VX_GetFI(CommercialDbHandle, R::FILE_NUMBER)) {
            if (std::strcmp(reinterpret_cast<char*>(e.data()) + R::Off::DO_Piece, piece) == 0)
                out.push_back(e);
            VX_Acces(CommercialDbHandle, VXACC_NEXT, 140, e.data());
        }
        return out;
    }
};

TEST_F(Schedule, TermsGiveTheirEntriesAndOneBalance)
{
    REGLEMENTCOND thirty = Term(0, 30.0, 30, 2);
    thirty.RT_JourTb[0] = 5;
    thirty.RT_JourTb[1] = 20;
    TiersTerm("CLIENT1", thirty);
    TiersTerm("CLIENT1", Term(0, 0.0, 31, 2));   // a zero percentage writes nothing
    TiersTerm("CLIENT1", Term(2, 100.0, 45, 3)); // an amount
    TiersTerm("CLIENT1", Term(1, 0.0, 60, 4));   // the balance
    TiersTerm("CLIENT1", Term(1, 0.0, 90, 5));   // a second balance is skipped
    TiersTerm("CLIENT2", Term(0, 50.0, 10, 6));
    const std::vector<unsigned char> credit = Header("FA0001", 2);
    CreateDocReglFromTiers(credit.data());
    const auto entries = Entries("FA0001");
    ASSERT_EQ(entries.size(), 3u);
    int balances = 0;
    for (const auto& e : entries) {
        EXPECT_EQ(GetAt<short>(e.data(), R::Off::DR_TypeRegl), 1);
        const short method = GetAt<short>(e.data(), R::Off::N_Reglement);
        if (method == 2) {
            EXPECT_EQ(GetAt<double>(e.data(), R::Off::DR_Pourcent), 30.0);
            EXPECT_EQ(GetAt<PACKEDDATE>(e.data(), R::Off::DR_Date), DateMake(20, 4, 2026));
        } else if (method == 3) {
            EXPECT_EQ(GetAt<double>(e.data(), R::Off::DR_Montant), -100.0);
        } else {
            EXPECT_EQ(method, 4);
        }
        balances += GetAt<short>(e.data(), R::Off::DR_Equil);
    }
    EXPECT_EQ(balances, 1);
}

TEST_F(Schedule, WithoutABalanceElementOneIsAddedOnTheDocumentsDate)
{
    ModelTerm(7, Term(0, 40.0, 30, 2));
    const std::vector<unsigned char> invoice = Header("FA0002", 0, 7);
    CreateDocReglFromModele(invoice.data());
    const auto entries = Entries("FA0002");
    ASSERT_EQ(entries.size(), 2u);
    const auto& balance = GetAt<short>(entries[0].data(), R::Off::DR_Equil) ? entries[0] : entries[1];
    EXPECT_EQ(GetAt<short>(balance.data(), R::Off::N_Reglement), 1);
    EXPECT_EQ(GetAt<PACKEDDATE>(balance.data(), R::Off::DR_Date), DateMake(10, 3, 2026));
    // A second run keeps the one balance entry of the document.
    CreateDocReglFromModele(invoice.data());
    int balances = 0;
    for (const auto& e : Entries("FA0002")) balances += GetAt<short>(e.data(), R::Off::DR_Equil);
    EXPECT_EQ(balances, 1);
    // No model, or the stock domain: nothing.
    const std::vector<unsigned char> none = Header("FA0003", 0, 0);
    CreateDocReglFromModele(none.data());
    EXPECT_TRUE(Entries("FA0003").empty());
}

} // namespace
