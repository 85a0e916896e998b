// P_DOCAFFAIRE: the column states of the list of the documents of a project.
#pragma once

#include "cial/p_docaffaire.h"
#include "cialrules/vracappl.h"

class CPDOCAFFAIREAPPL : public VRACAPPL<CIAL::CPDOCAFFAIRE> {
public:
    using VRACAPPL::VRACAPPL;

    void Initialize() override;
    void SetC_DocAffaire(short i0, short value) override;
};
