// The columns that each entry screen shows (parameter record 4): the
// columns tied to their default keep it.
#pragma once

#include "cialrules/vracappl.h"
#include "cpta/p_colonncpta.h"

class CPCOLONNCPTAAPPL : public VRACAPPL<CPTA::CPCOLONNCPTA> {
public:
    explicit CPCOLONNCPTAAPPL(VodexObjet::CVXDATABASE* database) : VRACAPPL<CPTA::CPCOLONNCPTA>(database) {}

    static const short KINDS = 15;
    static const short COLUMNS = 112;

    void Initialize() override;
    void ValidFields() override;
    void SetC_ColonnCpta(short i0, short i1, short value) override;
    void SetC_ColonnCpta(short i0, const short* buffer) override;
};

// The default state (0 to 4) of column c (from 1) of entry kind k; 0 for a
// kind above 14.
short ColonneDefaut(short kind, short column);
// 1 when the column's state is tied to its default.
short ColonneControlee(short kind, short column);
