// The accounting-standards rule of entries kept in a journal of their own
// (analytic and financial entries): what the company's settings and the
// journal's reservation allow as the entry's standard.
#pragma once

#include "cpta/p_dossier.h"
#include "cptarule.h"
#include "hookreads.h"

namespace cptarule {

enum : short {
    NORME_IFRS = 2,
};

// journalIfrs: the entry's journal is reserved to the international
// standard; read only when the company keeps that standard.
template <class JOURNALIFRS>
void CheckNorme(VodexObjet::CVXDATABASE& db, short norme, JOURNALIFRS journalIfrs)
{
    const auto& dossier = VracOf<CPTA::CPDOSSIER>(db);
    if (dossier.GetD_GestionIFRS() == 0) return RefuseIf(norme != 0);
    if (journalIfrs() != 0) return RefuseIf(norme != NORME_IFRS);
    if (dossier.GetD_SaisieIFRS() == 0) RefuseIf(norme != 0 && norme != 1);
}

} // namespace cptarule
