#include "pickstate.h"

#include <cstring>

#include "cial/p_parametrecial.h"
#include "cialrules/cialdatabase.h"
#include "cpta/p_analytique.h"
#include "cpta/p_dossier.h"
#include "cpta/p_servicecpta.h"
#include "gxtk/toolkit.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"

namespace pickers {

namespace {

// The cached records hold their entries one after the other.
constexpr size_t kPlanSize = CPTA::CPANALYTIQUE::IMAGE_SIZE / 11;
constexpr size_t kServiceSize = CPTA::CPSERVICECPTA::IMAGE_SIZE / 30;

int16_t ShortAt(const unsigned char* image, size_t at) noexcept
{
    int16_t v;
    std::memcpy(&v, image + at, sizeof v);
    return v;
}

} // namespace

short CialBase() noexcept
{
    return CommercialDbHandle;
}

short CptaBase() noexcept
{
    return AccountingDbHandle;
}

bool CialIsOpen() noexcept
{
    return CommercialDatabase().IsOpen() != 0;
}

int16_t DocAnalyticPlan() noexcept
{
    return ShortAt(ParametreCialTable, CIAL::CPPARAMETRECIAL::Off::P_ChpAnalDoc);
}

HWND MainFrame() noexcept
{
    return ModGetMainWindow();
}

void CurrentExercise(uint16_t* start, uint16_t* end) noexcept
{
    using D = CPTA::CPDOSSIER;
    const size_t i = static_cast<size_t>(CptaCurrentExercise) * sizeof(uint16_t);
    std::memcpy(start, CptaDossierTable + D::Off::D_DebutExo + i, sizeof *start);
    std::memcpy(end, CptaDossierTable + D::Off::D_FinExo + i, sizeof *end);
}

void AnalyticPlan(int plan, char* title, int16_t* column) noexcept
{
    using A = CPTA::CPANALYTIQUE;
    const unsigned char* entry = CptaAnalytiqueTable + static_cast<size_t>(plan - 1) * kPlanSize;
    lstrcpynA(title, reinterpret_cast<const char*>(entry + A::Off::A_Intitule), A::Len::A_Intitule);
    *column = ShortAt(entry, A::Off::A_Colonne);
}

void CptaService(int i, char* title) noexcept
{
    using S = CPTA::CPSERVICECPTA;
    const unsigned char* entry = CptaServiceTable + static_cast<size_t>(i) * kServiceSize;
    lstrcpynA(title, reinterpret_cast<const char*>(entry + S::Off::S_Intitule), S::Len::S_Intitule);
}

bool PrefersModify() noexcept
{
    return UserPrefs.sixthOption != 0;
}

} // namespace pickers
