// The virtual slots of the generated classes: after the fixed operations of
// the engine base and the two image copies come the accessor pairs, Get
// before Set, in table order. A pointer to a virtual member holds its slot
// (Itanium C++ ABI: 1 + the slot's byte offset in the table). The virtual
// destructor takes two entries (complete and deleting), so a class of n
// virtual operations ends at entry n.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "cial/f_article.h"
#include "cial/f_enumstatart.h"
#include "cial/f_famille.h"
#include "cial/p_dossiercial.h"
#include "cial/p_souche.h"

using namespace CIAL;

namespace {

template <class F> long Slot(F member)
{
    struct REP {
        uintptr_t ptr, adj;
    } rep;
    static_assert(sizeof member == sizeof rep, "pointer to member layout");
    std::memcpy(&rep, &member, sizeof rep);
    if (!(rep.ptr & 1)) return -1; // not virtual
    return long((rep.ptr - 1) / sizeof(void*));
}

} // namespace

TEST(CialSlots, AccessorPairsFollowTheFixedOperations)
{
    // Fixed operations: the base's and the image copies, the same for every
    // record class and for every parameter-record class.
    const long record = Slot(&CFENUMSTATART::CopyImageFrom) + 1;
    const long vrac = Slot(&CPDOSSIERCIAL::CopyImageFrom) + 1;
    EXPECT_EQ(Slot(&CFFAMILLE::CopyImageFrom) + 1, record);
    EXPECT_EQ(Slot(&CFARTICLE::CopyImageFrom) + 1, record);
    EXPECT_EQ(Slot(&CPSOUCHE::CopyImageFrom) + 1, vrac);
    EXPECT_EQ(record, 15 + 1); // fifteen fixed operations
    EXPECT_EQ(vrac, 15 + 1);

    struct CASE {
        const char* cls;
        long fixed, first, last, pairs, operations;
    } cases[] = {
        {"CFENUMSTATART", record, Slot(&CFENUMSTATART::GetSA_Champ), Slot(&CFENUMSTATART::SetSA_Enumere), 2,
         19},
        {"CFFAMILLE", record, Slot(&CFFAMILLE::GetFA_CodeFamille), Slot(&CFFAMILLE::SetFA_Publie), 27, 69},
        {"CFARTICLE", record, Slot(&CFARTICLE::GetAR_Ref), Slot(&CFARTICLE::SetAR_QteOperatoire), 58, 131},
        {"CPDOSSIERCIAL", vrac, Slot(&CPDOSSIERCIAL::GetD_RaisonS), Slot(&CPDOSSIERCIAL::SetN_DeviseEquival),
         5, 25},
        {"CPSOUCHE", vrac, Slot(&CPSOUCHE::GetS_Vente), Slot(&CPSOUCHE::SetS_Interne_JO_Num), 12, 39},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(c.first, c.fixed);
        EXPECT_EQ(c.last, c.fixed + 2 * c.pairs - 1);
        EXPECT_EQ(c.last, c.operations);
    }
    // Inside a class: Get before Set, a sub-structure's pairs after its own.
    EXPECT_EQ(Slot(&CFFAMILLE::GetFA_Frais) + 2, Slot(&CFFAMILLE::GetFR_Denomination));
    EXPECT_EQ(Slot(&CFFAMILLE::GetFR_Rem) + 2, Slot(&CFFAMILLE::GetREM_Valeur));
    EXPECT_EQ(Slot(&CFFAMILLE::GetREM_Type) + 1, Slot(&CFFAMILLE::SetREM_Type));
    EXPECT_EQ(Slot(&CPSOUCHE::SetS_Vente_JO_Num) + 1, Slot(&CPSOUCHE::GetS_Achat));
}
