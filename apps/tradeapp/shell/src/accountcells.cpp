// The list cells of the accounting base's taxes, grid models and analytic
// enumerations.
#include <cstdio>

#include "cpta/f_enumanal.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_taxe.h"
#include "gxtk/base/restext.h"
#include "gxtk/text/numformat.h"
#include "listcellkit.h"
#include "tradebiz/amounts.h"
#include "tradebiz/remises.h"
#include "tradestate/cptacache.h"

using namespace hookrec;

namespace listcell {

namespace {

constexpr unsigned short kTaxKinds = 5351, kTaxOrigins = 5352, kValueUnits = 2352;
constexpr uint16_t kShortcutBitmap = 2350;
// P_ANALYTIQUE: 11 plans of 210 bytes, each with 6 breaks of 26 bytes
// from offset 36.
constexpr short kAnalytique = 1;
constexpr size_t kPlanSize = 210, kBreaksAt = 36, kBreakSize = 26;
constexpr int kPlans = 11, kBreaks = 6;

// Rate kinds of a tax: a percentage, an amount, an amount per unit.
enum : int16_t { kPercent = 0, kAmount = 1, kPerUnit = 2 };

void PutRate(LISTCELL& c, int16_t kind, double rate)
{
    c.right = true;
    char text[kNumTextSize] = {};
    switch (kind) {
    case kPercent:
        Put(c, FormatRemiseValue(kPercent, rate, text));
        break;
    case kAmount:
        Put(c, FormatAmount(rate, text));
        break;
    case kPerUnit: {
        char unit[kResTextSize] = {};
        ResGetIndString(nullptr, kValueUnits, 3, unit);
        std::snprintf(c.text, sizeof c.text, "%s%s", NumFormat("", &rate, kValueReal, text), unit);
        break;
    }
    }
}

void PutItem(LISTCELL& c, unsigned short list, int16_t value)
{
    if (value >= 0) ResGetIndString(nullptr, list, static_cast<unsigned short>(value + 1), c.text);
}

} // namespace

void Tax(int16_t col, const void* r, LISTCELL& c)
{
    using T = CPTA::CFTAXE;
    switch (col) {
    case 1:
        c.bitmap = Get<int16_t>(r, T::Off::TA_Sens) == 0 ? 2385 : 2386;
        break;
    case 2:
        Put(c, Text(r, T::Off::TA_Code));
        break;
    case 3:
        Put(c, Text(r, T::Off::TA_Intitule));
        break;
    case 4:
        Put(c, Text(r, T::Off::CG_Num));
        break;
    case 5:
        PutRate(c, Get<int16_t>(r, T::Off::TA_TTaux), Get<double>(r, T::Off::TA_Taux));
        break;
    case 6:
        Put(c, Text(r, T::Off::TA_Regroup));
        break;
    case 7:
        PutItem(c, kTaxKinds, Get<int16_t>(r, T::Off::TA_Type));
        break;
    case 8:
        PutItem(c, kTaxOrigins, Get<int16_t>(r, T::Off::TA_Provenance));
        break;
    case 9:
        PutRate(c, kPercent, Get<double>(r, T::Off::TA_Assujet));
        break;
    }
}

void GridModel(int16_t col, const void* r, LISTCELL& c)
{
    using M = CPTA::CFMODELEG;
    if (col == 1) c.bitmap = Get<int16_t>(r, M::Off::MG_Type) == 0 ? 2388 : 2387;
    if (col == 2) Put(c, Text(r, M::Off::MG_Intitule));
    if (col == 3) {
        Put(c, Text(r, M::Off::MG_Raccourci));
        if (c.text[0]) c.bitmap = kShortcutBitmap;
    }
}

void AnalyticValue(int16_t col, const void* r, LISTCELL& c)
{
    using E = CPTA::CFENUMANAL;
    const unsigned char* plans = CptaParameterImage(kAnalytique);
    const int16_t plan = Get<int16_t>(r, E::Off::N_Analytique);
    switch (col) {
    case 1:
        PutEntry(c, plans, 0, kPlanSize, kPlans, plan);
        break;
    case 2:
        if (plans && plan >= 1 && plan <= kPlans)
            PutEntry(c, plans + static_cast<size_t>(plan - 1) * kPlanSize, kBreaksAt, kBreakSize, kBreaks,
                     Get<int16_t>(r, E::Off::EA_Rupture));
        break;
    case 3:
        Put(c, Text(r, E::Off::EA_Num));
        break;
    case 4:
        Put(c, Text(r, E::Off::EA_Intitule));
        break;
    }
}

} // namespace listcell
