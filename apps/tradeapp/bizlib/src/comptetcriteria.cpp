// The drop-down callback of the report criteria's account fields of third
// parties: rows of accounts of a required type (-1: any) through index
// ICT_TYPE, and the range that the typed text selects.
#include <cstring>

#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "gxtk/controls/editfmt.h"
#include "pickers/comboframe.h"
#include "tradebiz/records.h"
#include "tradestate/databases.h"
#include "vodex/intf/vodexintf.h"

namespace {

using T = CPTA::CFCOMPTET;
constexpr short INDEX = CPTA::CICT_TYPE::INDEX_NUMBER;

} // namespace

short ComptetCriteriaComboProc(HWND window, WPARAM wp, void* request, int16_t edit, short type)
{
    using namespace pickers;
    ComboMember member{MT_SHELL, false,
                       [&](POPREQROW& row) {
                           RecImage image(T::IMAGE_SIZE);
                           if (RereadRow(AccountingDbHandle, INDEX, row, image))
                               WriteEdit(window, edit, image.Text(T::Off::CT_Num));
                       },
                       [&](POPREQROW& row) {
                           RecImage image(T::IMAGE_SIZE);
                           if (RereadRow(AccountingDbHandle, INDEX, row, image))
                               WriteLabel(row, image.Text(T::Off::CT_Num), image.Text(T::Off::CT_Intitule));
                       },
                       [&](int16_t mode) -> short {
                           char text[T::Len::CT_Num + 1] = {};
                           EditText(window, edit, text, sizeof text);
                           RecImage image(T::IMAGE_SIZE);
                           short access;
                           if (mode == 5) {
                               image.SetText(T::Off::CT_Num, T::Len::CT_Num, text);
                               image.SetShort(T::Off::CT_Type, type == -1 ? 0 : type);
                               access = VXACC_EQGREATER;
                           } else {
                               char above[T::Len::CT_Num + 1] = {};
                               std::strcpy(above, *text ? text : "z");
                               if (*text) RaiseLastByte(above);
                               image.SetText(T::Off::CT_Num, T::Len::CT_Num, above);
                               image.SetShort(T::Off::CT_Type, type == -1 ? 1 : type);
                               access = VXACC_LESSER;
                           }
                           Access(AccountingDbHandle, access, INDEX, image.data());
                           if (AtEnd(AccountingDbHandle, T::FILE_NUMBER)) return 1;
                           if (!BeginsWith(image.Text(T::Off::CT_Num), text)) return 1;
                           if (type != -1 && image.Short(T::Off::CT_Type) != type) return 1;
                           return 0;
                       }};
    return ComboDispatch(window, wp, request, member);
}
