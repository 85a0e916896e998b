// The generated record classes of set 5000 on their own: images, accessor
// offsets, index and length refusals with the field's identifier, one-field
// sub-structures and the slot order of the virtual operations.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cpta/records.h"
#include "cpta_test_util.h"

using namespace CPTA;
using cptatest::RAISED;

namespace {

class Records : public cptatest::CENGINE {};

const unsigned char* Bytes(const VodexObjet::CVXRECORD& r)
{
    return static_cast<const unsigned char*>(r.GetImage());
}
const unsigned char* Bytes(const VodexObjet::CVXVRAC& r)
{
    return static_cast<const unsigned char*>(r.GetImage());
}
template <class R> bool AllZero(const R& r)
{
    const unsigned char* b = Bytes(r);
    for (unsigned i = 0; i < r.GetImageSize(); ++i)
        if (b[i]) return false;
    return true;
}
template <class T> ptrdiff_t OffsetIn(const void* image, const T* at)
{
    return reinterpret_cast<const unsigned char*>(at) - static_cast<const unsigned char*>(image);
}

TEST_F(Records, NewObjectsHoldAZeroImageOfTheDescriptionSize)
{
    CFECRITUREC ec(nullptr);
    CPDOSSIER dossier(nullptr);
    CFCOMPTEGBUDGET budget(nullptr);
    CPNATURE nature(nullptr);
    EXPECT_EQ(ec.GetImageSize(), 260);
    EXPECT_EQ(dossier.GetImageSize(), 1084);
    EXPECT_EQ(budget.GetImageSize(), 3472);
    EXPECT_EQ(nature.GetImageSize(), 6440);
    EXPECT_TRUE(AllZero(ec));
    EXPECT_TRUE(AllZero(dossier));
    EXPECT_TRUE(AllZero(nature));
    EXPECT_STREQ(ec.GetEC_Intitule(), "");
    EXPECT_EQ(ec.GetEC_Montant(), 0.0);
}

TEST_F(Records, CopyImageToAndFromMoveTheWholeImage)
{
    CPDOSSIER d(nullptr);
    std::vector<unsigned char> in(1084), out(1084, 0xEE);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 7 + 1);
    d.CopyImageTo(out.data());
    EXPECT_EQ(out, std::vector<unsigned char>(1084, 0));
    d.CopyImageFrom(in.data());
    d.CopyImageTo(out.data());
    EXPECT_EQ(out, in);
    EXPECT_EQ(d.GetD_RapproEcart(), [&] {
        double v;
        std::memcpy(&v, &in[958], 8);
        return v;
    }());
}

TEST_F(Records, NumbersLieAtTheirOffsets)
{
    CPDOSSIER d(nullptr);
    d.SetD_RapproEcart(1.5);
    d.SetD_RappelSoldeMin(-2.25);
    d.SetPI_NoRapproEscCl(0x01020304);
    d.SetD_DebutExo(4, 0xABCD);
    d.SetD_ComGUID(15, 0x7F);
    double r;
    std::memcpy(&r, Bytes(d) + 958, 8);
    EXPECT_EQ(r, 1.5);
    std::memcpy(&r, Bytes(d) + 1076, 8);
    EXPECT_EQ(r, -2.25);
    int32_t l;
    std::memcpy(&l, Bytes(d) + 1030, 4);
    EXPECT_EQ(l, 0x01020304);
    uint16_t w;
    std::memcpy(&w, Bytes(d) + 378, 2);
    EXPECT_EQ(w, 0xABCD);
    EXPECT_EQ(Bytes(d)[1017], 0x7F);
    EXPECT_EQ(d.GetD_DebutExo(4), 0xABCD);
    EXPECT_EQ(d.GetPI_NoRapproEscCl(), 0x01020304);
}

// A text of w - 1 characters fills the field with its terminator; one more
// is refused with the field's identifier and the field keeps its value.
TEST_F(Records, TextsAreRefusedAtTheirWidth)
{
    struct CASE {
        const char* what;
        size_t width;
        unsigned short ident;
        std::function<void(const char*)> set;
        std::function<const char*()> get;
        ptrdiff_t offset;
    };
    CPDOSSIER d(nullptr);
    CFCOMPTETMEDIA media(nullptr);
    CPSERVICECPTA service(nullptr);
    CPANALYSE analyse(nullptr);
    const CASE cases[] = {
        {"D_Commentaire", 70, 0x1202, [&](const char* t) { d.SetD_Commentaire(t); },
         [&] { return d.GetD_Commentaire(); }, 252},
        {"D_CodePostal", 10, 0x120F, [&](const char* t) { d.SetD_CodePostal(t); },
         [&] { return d.GetD_CodePostal(); }, 144},
        {"ME_Fichier (path)", 260, 0x4A03, [&](const char* t) { media.SetME_Fichier(t); },
         [&] { return media.GetME_Fichier(); }, 88},
        {"S_Abrege[29]", 4, 0x4503, [&](const char* t) { service.SetS_Abrege(29, t); },
         [&] { return service.GetS_Abrege(29); }, 29 * 40 + 36},
        {"A_Analyse[29] (one-field sub-structure)", 36, 0x1402,
         [&](const char* t) { analyse.SetA_Analyse(29, t); }, [&] { return analyse.GetA_Analyse(29); },
         29 * 36},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fits(c.width - 1, 'x'), over(c.width, 'y');
        c.set("old");
        EXPECT_EQ(CPTA_RAISED(c.set(over.c_str())), RAISED(-2619, c.ident));
        EXPECT_STREQ(c.get(), "old");
        EXPECT_EQ(CPTA_RAISED(c.set(fits.c_str())), RAISED(0, 0));
        EXPECT_EQ(c.get(), fits);
    }
    EXPECT_EQ(OffsetIn(d.GetImage(), d.GetD_Commentaire()), 252);
    EXPECT_EQ(Bytes(d)[252 + 69], 0);
    EXPECT_EQ(OffsetIn(service.GetImage(), service.GetS_Abrege(29)), 29 * 40 + 36);
    EXPECT_EQ(OffsetIn(analyse.GetImage(), analyse.GetA_Analyse(29)), 29 * 36);
}

TEST_F(Records, AMemoKeepsItsLengthWord)
{
    CFCYCLEOBS c(nullptr);
    const unsigned char* memo = Bytes(c) + 14;
    auto word = [&] {
        int16_t w;
        std::memcpy(&w, memo, 2);
        return w;
    };
    c.SetCO_Obs("abc");
    EXPECT_EQ(word(), 4);
    EXPECT_STREQ(c.GetCO_Obs(), "abc");
    EXPECT_EQ(OffsetIn(c.GetImage(), c.GetCO_Obs()), 16);
    c.SetCO_Obs("");
    EXPECT_EQ(word(), 0);
    const std::string longest(1999, 'm');
    c.SetCO_Obs(longest.c_str());
    EXPECT_EQ(word(), 2000);
    EXPECT_EQ(c.GetCO_Obs(), longest);
    EXPECT_EQ(CPTA_RAISED(c.SetCO_Obs(std::string(2000, 'n').c_str())), RAISED(-2619, 0x3103));
    EXPECT_EQ(c.GetCO_Obs(), longest);
    EXPECT_EQ(word(), 2000);
}

// Bad indexes, by the getter as by the setter, before any length test, the
// outer level first.
TEST_F(Records, IndexesAreTestedOutermostFirst)
{
    CPDOSSIER d(nullptr);
    CPANALYTIQUE a(nullptr);
    CPCOLONNCPTA col(nullptr);
    CFCOMPTEGBUDGET b(nullptr);
    CPREGISTRE reg(nullptr);
    CPNATURE nat(nullptr);
    short buffer[112];
    double values[36];
    NatureCompteEntry range = {};
    const std::string tooLong(40, 'z');
    struct CASE {
        const char* what;
        std::function<void()> call;
        RAISED expect;
    };
    const CASE cases[] = {
        {"GetD_DebutExo(5)", [&] { d.GetD_DebutExo(5); }, {-2620, 0x1205}},
        {"GetD_DebutExo(-1)", [&] { d.GetD_DebutExo(-1); }, {-2620, 0x1205}},
        {"SetD_FinExo(5)", [&] { d.SetD_FinExo(5, 1); }, {-2620, 0x1206}},
        {"GetD_ComGUID(16)", [&] { d.GetD_ComGUID(16); }, {-2620, 0x1261}},
        {"GetA_Nom(11, 0)", [&] { a.GetA_Nom(11, 0); }, {-2620, 0x1304}},
        {"GetA_Nom(0, 6)", [&] { a.GetA_Nom(0, 6); }, {-2620, 0x1304}},
        {"SetA_Nom(11, 6, too long)", [&] { a.SetA_Nom(11, 6, tooLong.c_str()); }, {-2620, 0x1304}},
        {"SetA_Nom(0, 0, too long)", [&] { a.SetA_Nom(0, 0, tooLong.c_str()); }, {-2619, 0x1304}},
        {"GetC_ColonnCpta(14, 112)", [&] { col.GetC_ColonnCpta(14, 112); }, {-2620, 0x3902}},
        {"GetC_ColonnCpta(15, 0)", [&] { col.GetC_ColonnCpta(15, short{0}); }, {-2620, 0x3902}},
        {"GetC_ColonnCpta(15, buffer)", [&] { col.GetC_ColonnCpta(15, buffer); }, {-2620, 0x3901}},
        {"SetC_ColonnCpta(-1, buffer)", [&] { col.SetC_ColonnCpta(-1, buffer); }, {-2620, 0x3901}},
        {"GetCG_BDotation(6, 0)", [&] { b.GetCG_BDotation(6, short{0}); }, {-2620, 0x1705}},
        {"GetCG_BDotation(0, 36)", [&] { b.GetCG_BDotation(0, 36); }, {-2620, 0x1705}},
        {"GetCG_BDotation(6, values)", [&] { b.GetCG_BDotation(6, values); }, {-2620, 0x1703}},
        {"SetCG_BDotationQ(0, 36, v)", [&] { b.SetCG_BDotationQ(0, 36, 1.0); }, {-2620, 0x1706}},
        {"GetR_Registre(2)", [&] { reg.GetR_Registre(2); }, {-2620, 0x3E02}},
        {"GetN_Nature(13, 10)", [&] { nat.GetN_Nature(13, 10); }, {-2620, 0x3C02}},
        {"GetN_Nature(14, NatureCompteEntry*)", [&] { nat.GetN_Nature(14, &range); }, {-2620, 0x3C01}},
    };
    const std::vector<unsigned char> before(Bytes(a), Bytes(a) + a.GetImageSize());
    for (const CASE& c : cases) EXPECT_EQ(CPTA_RAISED(c.call()), c.expect) << c.what;
    EXPECT_EQ(std::vector<unsigned char>(Bytes(a), Bytes(a) + a.GetImageSize()), before);
    EXPECT_TRUE(AllZero(col));
    EXPECT_TRUE(AllZero(b));
}

TEST_F(Records, SubStructureAccessorsReachTheirElements)
{
    CPANALYTIQUE a(nullptr);
    a.SetA_Nom(10, 5, "Niveau");
    EXPECT_EQ(OffsetIn(a.GetImage(), a.GetA_Nom(10, 5)), 10 * 210 + 36 + 5 * 26);
    EXPECT_EQ(OffsetIn(a.GetImage(), a.GetA_Nom(10, 5)), 2266);
    AnalytiqueEntry e = {};
    std::strcpy(e.A_Intitule, "Plan 3");
    e.A_Rupture[2].A_Lg = 7;
    a.SetA_Analytique(3, e);
    EXPECT_STREQ(reinterpret_cast<const char*>(Bytes(a) + 630), "Plan 3");
    EXPECT_EQ(a.GetA_Lg(3, 2), 7);
    EXPECT_EQ(std::memcmp(&e, Bytes(a) + 630, 210), 0);
    AnalytiqueEntry back = a.GetA_Analytique(3);
    EXPECT_EQ(std::memcmp(&back, &e, sizeof e), 0);

    CPCOLONNCPTA col(nullptr);
    col.SetC_ColonnCpta(14, 111, 0x1234);
    int16_t w;
    std::memcpy(&w, Bytes(col) + 3358, 2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(col.GetC_ColonnCpta(14, 111), 0x1234);
    short row[112];
    col.GetC_ColonnCpta(14, row);
    EXPECT_EQ(row[111], 0x1234);
    row[0] = 9;
    col.SetC_ColonnCpta(2, row);
    EXPECT_EQ(col.GetC_ColonnCpta(2, short{0}), 9);
    EXPECT_EQ(col.GetC_ColonnCpta(2, 111), 0x1234);

    CFCOMPTEGBUDGET b(nullptr);
    b.SetCG_BDotation(5, 35, 12.5);
    double v;
    std::memcpy(&v, Bytes(b) + 16 + 5 * 288 + 35 * 8, 8);
    EXPECT_EQ(v, 12.5);
    EXPECT_EQ(b.GetCG_BDotation(5, 35), 12.5);
    double all[36];
    b.GetCG_BDotation(5, all);
    EXPECT_EQ(all[35], 12.5);

    CPREGISTRE reg(nullptr);
    reg.SetR_Registre(1, 3);
    EXPECT_EQ(Bytes(reg)[2], 3);
    short both[2] = {-1, -1};
    reg.GetR_Registre(both);
    EXPECT_EQ(both[0], 0);
    EXPECT_EQ(both[1], 3);
    const short put[2] = {5, 6};
    reg.SetR_Registre(put);
    EXPECT_EQ(reg.GetR_Registre(short{0}), 5);

    CPNATURE nat(nullptr);
    nat.SetN_Debut(13, 9, "401");
    EXPECT_EQ(OffsetIn(nat.GetImage(), nat.GetN_Debut(13, 9)), 5980 + 414);
    NatureCompteEntry ten[10];
    nat.GetN_Nature(13, ten);
    EXPECT_STREQ(ten[9].N_Debut, "401");
    EXPECT_STREQ(nat.GetN_Nature(13, 9).N_Debut, "401");
    EXPECT_EQ(CPTA_RAISED(nat.SetN_Debut(0, 0, "12345678901234")), RAISED(-2619, 0x3C03));

    CPTIERS t(nullptr);
    t.SetT_Compte(3, 9, "411");
    EXPECT_EQ(OffsetIn(t.GetImage(), t.GetT_Compte(3, 9)), 1420);
    CPRESULTAT r(nullptr);
    r.SetCG_NumA(5, 2, "7");
    EXPECT_EQ(OffsetIn(r.GetImage(), r.GetCG_NumA(5, 2)), 710);
}

// With the Itanium C++ ABI of this compiler, a pointer to a virtual member
// holds 1 + the byte offset of its slot, and the destructor takes two
// slots; the slot numbers below are those of the record classes' pattern.
template <class M> ptrdiff_t Slot(M member)
{
    ptrdiff_t raw;
    static_assert(sizeof member >= sizeof raw, "member pointer");
    std::memcpy(&raw, &member, sizeof raw);
    const ptrdiff_t slot = (raw - 1) / static_cast<ptrdiff_t>(sizeof(void*));
    return slot == 0 ? 0 : slot - 1;
}

TEST_F(Records, VirtualOperationsFollowTheSlotOrder)
{
    EXPECT_EQ(Slot(static_cast<const void* (CFECRITUREC::*)() const>(&CFECRITUREC::GetImage)), 9);
    EXPECT_EQ(Slot(static_cast<void* (CFECRITUREC::*)()>(&CFECRITUREC::GetImage)), 10);
    EXPECT_EQ(Slot(&CFECRITUREC::GetImageSize), 11);
    EXPECT_EQ(Slot(&CFECRITUREC::CopyImageTo), 13);
    EXPECT_EQ(Slot(&CFECRITUREC::CopyImageFrom), 14);
    EXPECT_EQ(Slot(&CFECRITUREC::GetJO_Num), 15);
    EXPECT_EQ(Slot(&CFECRITUREC::SetTA_Provenance), 15 + 2 * 41 - 1);
    EXPECT_EQ(Slot(&CPDOSSIER::CopyImageTo), 13);
    EXPECT_EQ(Slot(&CPDOSSIER::GetD_RaisonSoc), 15);
    EXPECT_EQ(Slot(&CPDOSSIER::SetD_RappelSoldeMin), 194); // 195 slots
    EXPECT_EQ(Slot(&CPANALYSE::SetA_Analyse), 16);         // 17 slots
    // Two pairs of one name: Get(i, j), Get(i, buffer), Set(i, j, v), Set(i, buffer).
    EXPECT_EQ(
        Slot(static_cast<double (CFCOMPTEGBUDGET::*)(short, short) const>(&CFCOMPTEGBUDGET::GetCG_BDotation)),
        19);
    EXPECT_EQ(
        Slot(static_cast<void (CFCOMPTEGBUDGET::*)(short, double*) const>(&CFCOMPTEGBUDGET::GetCG_BDotation)),
        20);
    EXPECT_EQ(
        Slot(static_cast<void (CFCOMPTEGBUDGET::*)(short, short, double)>(&CFCOMPTEGBUDGET::SetCG_BDotation)),
        21);
    EXPECT_EQ(
        Slot(static_cast<void (CFCOMPTEGBUDGET::*)(short, const double*)>(&CFCOMPTEGBUDGET::SetCG_BDotation)),
        22);
    EXPECT_EQ(Slot(static_cast<void (CFCOMPTEGBUDGET::*)(short, const double*)>(
                  &CFCOMPTEGBUDGET::SetCG_BDotationQ)),
              26); // 27 slots
    EXPECT_EQ(Slot(static_cast<void (CPCOLONNCPTA::*)(short, const short*)>(&CPCOLONNCPTA::SetC_ColonnCpta)),
              18); // 19 slots
}

} // namespace
