// Entry columns, bank structures, statistical names, revision filters and
// contact services.
#include "cptarules/p_colonncptaappl.h"

#include "cptarule.h"
#include "cptarules/p_banquestructappl.h"
#include "cptarules/p_filtrerevappl.h"
#include "cptarules/p_servicecptaappl.h"
#include "cptarules/p_statistiqueappl.h"

using namespace cptarule;

namespace {

// The default states of columns 1 to 48, one row per entry kind (kinds 1 to
// 5 share theirs).
const char* const kDefaults[15] = {
    "222222213440020322243112222202222222222200022222", "421433413440034324444114444003444422222200022222",
    "421433413440034324444114444003444422222200022222", "421433413440034324444114444003444422222200022222",
    "421433413440034324444114444003444422222200022222", "421433413440034324444114444003444422222200022222",
    "221013311000030020000112222002222222222200022220", "431433423444434324444111434004444422222200022222",
    "431433432444434324444111434004444422222200022222", "431434434444434424444114444024444422222222203112",
    "431433134444434324444114444004444432222200022222", "431433433444433324444114444024444421332222222222",
    "431433433444433304444114444024444422221222222222", "431433433444434324444114444004444422222200022222",
    "431434434444434424444114444004444422222122203112",
};

// The values of a structure in field order, B_Edi to B_Controle.
const short kBankStructures[4][10] = {
    {0, 5, 0, 5, 0, 11, 1, 2, 0, 1},
    {1, 14, 1, 17, 1, 17, 1, 2, 1, 0},
    {0, 0, 1, 0, 1, 34, 1, 0, 1, 0},
    {0, 0, 1, 0, 1, 34, 1, 0, 1, 0},
};

void ReadStructure(const CPTA::CPBANQUESTRUCT& r, short s, short out[10])
{
    const short v[10] = {r.GetB_Edi(s),      r.GetB_LBanque(s), r.GetB_TBanque(s), r.GetB_LGuichet(s),
                         r.GetB_TGuichet(s), r.GetB_LCompte(s), r.GetB_TCompte(s), r.GetB_LCle(s),
                         r.GetB_TCle(s),     r.GetB_Controle(s)};
    for (int i = 0; i < 10; ++i) out[i] = v[i];
}

} // namespace

short ColonneDefaut(short kind, short column)
{
    if (kind < 0 || kind > 14 || column < 1 || column > CPCOLONNCPTAAPPL::COLUMNS) return 0;
    if (column > 48) return kind == 6 ? 2 : 0;
    return static_cast<short>(kDefaults[kind][column - 1] - '0');
}

short ColonneControlee(short kind, short column)
{
    if (kind > 14) return 1;
    if (column == 28 || column == 29) return 0;
    if (kind == 9 || kind == 11 || kind == 12) return 1;
    return column == 41 || column == 42 || column == 43 ? 0 : 1;
}

void CPCOLONNCPTAAPPL::Initialize()
{
    Clear();
    for (short k = 0; k < KINDS; ++k) {
        for (short c = 1; c <= COLUMNS; ++c)
            CPCOLONNCPTA::SetC_ColonnCpta(k, static_cast<short>(c - 1),
                                          c == 28 || c == 29 ? short(2) : ColonneDefaut(k, c));
    }
}

void CPCOLONNCPTAAPPL::ValidFields()
{
    for (short k = 0; k < KINDS; ++k) {
        for (short c = 1; c <= COLUMNS; ++c) {
            if (!ColonneControlee(k, c)) continue;
            const short d = ColonneDefaut(k, c);
            const short s = GetC_ColonnCpta(k, static_cast<short>(c - 1));
            RefuseIf((d == 1) != (s == 1) || (d == 2) != (s == 2));
        }
    }
}

void CPCOLONNCPTAAPPL::SetC_ColonnCpta(short i0, short i1, short value)
{
    Range(value, 0, 4, 14594, kLength);
    CPCOLONNCPTA::SetC_ColonnCpta(i0, i1, value);
}

void CPCOLONNCPTAAPPL::SetC_ColonnCpta(short i0, const short* buffer)
{
    for (short c = 0; c < COLUMNS; ++c) Range(buffer[c], 0, 4, 14594, kLength);
    CPCOLONNCPTA::SetC_ColonnCpta(i0, buffer);
}

void CPBANQUESTRUCTAPPL::Initialize()
{
    Clear();
    for (short s = 0; s < 4; ++s) {
        const short* v = kBankStructures[s];
        CPBANQUESTRUCT::SetB_Edi(s, v[0]);
        CPBANQUESTRUCT::SetB_LBanque(s, v[1]);
        CPBANQUESTRUCT::SetB_TBanque(s, v[2]);
        CPBANQUESTRUCT::SetB_LGuichet(s, v[3]);
        CPBANQUESTRUCT::SetB_TGuichet(s, v[4]);
        CPBANQUESTRUCT::SetB_LCompte(s, v[5]);
        CPBANQUESTRUCT::SetB_TCompte(s, v[6]);
        CPBANQUESTRUCT::SetB_LCle(s, v[7]);
        CPBANQUESTRUCT::SetB_TCle(s, v[8]);
        CPBANQUESTRUCT::SetB_Controle(s, v[9]);
    }
}

void CPBANQUESTRUCTAPPL::ValidFields()
{
    short v[10];
    for (short s = 0; s < 2; ++s) {
        ReadStructure(*this, s, v);
        if (v[0] == 0) continue;
        for (int i = 1; i < 10; ++i) RefuseIf(v[i] != kBankStructures[1][i]);
    }
    for (short s = 2; s < 4; ++s) {
        ReadStructure(*this, s, v);
        for (int i = 0; i < 10; ++i) RefuseIf(v[i] != kBankStructures[s][i]);
    }
}

#define CPBANQUESTRUCTAPPL_RANGE(F, HI, ID)                                                                  \
    void CPBANQUESTRUCTAPPL::Set##F(short i0, short value)                                                   \
    {                                                                                                        \
        Range(value, 0, HI, ID);                                                                             \
        CPBANQUESTRUCT::Set##F(i0, value);                                                                   \
    }
CPBANQUESTRUCTAPPL_RANGE(B_Edi, 1, 16386)
CPBANQUESTRUCTAPPL_RANGE(B_LBanque, 14, 16387)
CPBANQUESTRUCTAPPL_RANGE(B_TBanque, 1, 16388)
CPBANQUESTRUCTAPPL_RANGE(B_LGuichet, 17, 16389)
CPBANQUESTRUCTAPPL_RANGE(B_TGuichet, 1, 16390)
CPBANQUESTRUCTAPPL_RANGE(B_LCompte, 34, 16391)
CPBANQUESTRUCTAPPL_RANGE(B_TCompte, 1, 16392)
CPBANQUESTRUCTAPPL_RANGE(B_LCle, 2, 16393)
CPBANQUESTRUCTAPPL_RANGE(B_TCle, 1, 16394)
CPBANQUESTRUCTAPPL_RANGE(B_Controle, 4, 16395)

void CPSTATISTIQUEAPPL::ValidFields()
{
    for (short i = 0; i < 10; ++i) {
        if (Empty(GetS_Statistique(i))) continue;
        for (short j = static_cast<short>(i + 1); j < 10; ++j)
            RefuseIf(SameText(GetS_Statistique(i), GetS_Statistique(j)));
    }
}

void CPFILTREREVAPPL::SetF_FiltreRev(short i0, short value)
{
    Range(value, 0, 10, 14337);
    CPFILTREREV::SetF_FiltreRev(i0, value);
}

void CPSERVICECPTAAPPL::ValidFields()
{
    for (short i = 0; i < 30; ++i) {
        if (Empty(GetS_Intitule(i))) {
            RefuseIf(!Empty(GetS_Abrege(i)));
            continue;
        }
        for (short j = static_cast<short>(i + 1); j < 30; ++j)
            RefuseIf(SameText(GetS_Intitule(i), GetS_Intitule(j)));
    }
    for (short i = 0; i < 30; ++i) {
        if (Empty(GetS_Abrege(i))) continue;
        for (short j = static_cast<short>(i + 1); j < 30; ++j)
            RefuseIf(SameText(GetS_Abrege(i), GetS_Abrege(j)));
    }
}

void CPSERVICECPTAAPPL::SetS_Abrege(short i0, const char* value)
{
    Alnum(value, 17667);
    CPSERVICECPTA::SetS_Abrege(i0, value);
}
