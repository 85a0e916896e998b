// The drop-down of the analytic sections of the documents' plan (rule E):
// detail sections (CA_Type 0) of the plan that the commercial parameters
// give to documents, by number or by classement.
#include <cstring>

#include "comboframe.h"
#include "cpta/f_comptea.h"
#include "cpta/f_comptea_indexes.h"
#include "gxtk/controls/editfmt.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using CA = CPTA::CFCOMPTEA;

short PlanIndex(short byClass)
{
    return byClass ? CPTA::CICA_TYPECLASS::INDEX_NUMBER : CPTA::CICA_TYPE::INDEX_NUMBER;
}

short PlanPosition(HWND window, int16_t edit, short index, int16_t mode)
{
    if (!DlgValidateFocused()) return 1;
    const short base = CptaBase();
    const int16_t plan = DocAnalyticPlan();
    const bool byNumber = index == CPTA::CICA_TYPE::INDEX_NUMBER;
    char text[256];
    EditText(window, edit, text, sizeof text);
    RecImage image(CA::IMAGE_SIZE);
    image.SetShort(CA::Off::N_Analytique, plan);
    image.SetShort(CA::Off::CA_Type, 0);
    char key[260];
    if (mode == VXACC_FIRST) {
        if (byNumber) {
            lstrcpynA(key, text, CA::Len::CA_Num);
            if (std::strlen(key) <= 12) std::strcat(key, " ");
            image.SetText(CA::Off::CA_Num, CA::Len::CA_Num, key);
        } else {
            lstrcpynA(key, text, 18);
            image.SetText(CA::Off::CA_Classement, CA::Len::CA_Classement, key);
        }
        Access(base, VXACC_EQGREATER, index, image.data());
        if (AtEnd(base, CA::FILE_NUMBER) || image.Short(CA::Off::N_Analytique) != plan) return 1;
        if (byNumber && image.Short(CA::Off::CA_Type) != 0) return 1;
        const char* found = image.Text(byNumber ? CA::Off::CA_Num : CA::Off::CA_Classement);
        if (*text && !BeginsWith(found, byNumber ? text : key)) return 1;
        return 0;
    }
    if (!*text) std::strcpy(text, "z");
    if (byNumber) {
        lstrcpynA(key, text, CA::Len::CA_Num);
        RaiseLastByte(key);
        if (std::strlen(key) <= 12) std::strcat(key, " ");
        image.SetText(CA::Off::CA_Num, CA::Len::CA_Num, key);
    } else {
        lstrcpynA(key, text, 18);
        RaiseLastByte(key);
        image.SetText(CA::Off::CA_Classement, CA::Len::CA_Classement, key);
    }
    Access(base, VXACC_EQLESSER, index, image.data());
    return 0;
}

} // namespace

short AttachCompteAPlanComboEx(HWND window, int16_t pop, short byClass)
{
    return AttachCombo(window, pop, CptaBase(), CA::FILE_NUMBER, PlanIndex(byClass), 0, MT_CPTA);
}
short AttachCompteAPlanCombo(HWND window, int16_t pop)
{
    return AttachCompteAPlanComboEx(window, pop, 0);
}
short AttachCompteAPlanComboByClass(HWND window, int16_t pop)
{
    return AttachCompteAPlanComboEx(window, pop, 1);
}

short CompteAPlanComboProc(HWND window, WPARAM wp, void* request, int16_t edit)
{
    RecImage image(CA::IMAGE_SIZE);
    auto* code = static_cast<int16_t*>(request);
    // The list's own index tells the order it was bound with.
    const short index = *code == POPN_POSITION ? static_cast<POPREQPOSITION*>(request)->index
                        : (*code == POPN_ROWCHOSEN || *code == POPN_ROWTEXT)
                            ? static_cast<POPREQROW*>(request)->index
                            : 0;
    ComboMember m{MT_CPTA, false,
                  [&](POPREQROW& row) {
                      RereadRow(CptaBase(), index, row, image);
                      const bool byNumber = index == CPTA::CICA_TYPE::INDEX_NUMBER;
                      WriteEdit(window, edit, image.Text(byNumber ? CA::Off::CA_Num : CA::Off::CA_Intitule));
                  },
                  [&](POPREQROW& row) {
                      RereadRow(CptaBase(), index, row, image);
                      WriteLabel(row, image.Text(CA::Off::CA_Num), image.Text(CA::Off::CA_Intitule));
                  },
                  [&](int16_t mode) { return PlanPosition(window, edit, index, mode); }};
    return ComboDispatch(window, wp, request, m);
}
