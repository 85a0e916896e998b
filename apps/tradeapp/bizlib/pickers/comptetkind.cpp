// The third parties of one account type by number, classement or postal
// code. Every key carries CT_Type: the list never leaves the account type.
// A choice in the postal-code list of a screen with a kind control writes
// the account number and switches the control and the list back to kind 0.
#include <cstring>

#include "comboframe.h"
#include "cpta/f_comptet.h"
#include "cpta/f_comptet_indexes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/window/dlgctrl.h"
#include "pickstate.h"
#include "tradebiz/combolists.h"
#include "tradebiz/comptetlists.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

using T = CPTA::CFCOMPTET;

// The entry control that always submits each typed text.
constexpr int16_t kSubmittingEdit = 19214;
// STR# 28907, item 3: the label of a leading row.
constexpr uint16_t kLeadingList = 28907;

struct KIND {
    short index;
    size_t key;
    size_t keyWidth;
    int limit;
    int32_t options;
};

KIND KindOf(short index)
{
    if (index == CPTA::CICT_TYPECLASS::INDEX_NUMBER)
        return {index, T::Off::CT_Classement, T::Len::CT_Classement, 35, 0x100000};
    if (index == CPTA::CICT_TYPECODEP::INDEX_NUMBER)
        return {index, T::Off::CT_CodePostal, T::Len::CT_CodePostal, 9, 0x100000};
    return {CPTA::CICT_TYPE::INDEX_NUMBER, T::Off::CT_Num, T::Len::CT_Num, 17, 0x40000008};
}

short IndexOfKind(short kind)
{
    switch (kind) {
    case 1:
        return CPTA::CICT_TYPECLASS::INDEX_NUMBER;
    case 2:
        return CPTA::CICT_TYPECODEP::INDEX_NUMBER;
    default:
        return CPTA::CICT_TYPE::INDEX_NUMBER;
    }
}

void Bind(HWND window, int16_t pop, short index, int32_t leadingRows)
{
    HWND control = DlgGetItem(window, pop);
    FailNull(control);
    const ComboListDesc source{CptaBase(), T::FILE_NUMBER, index, leadingRows};
    if (short rc = PopSetRecordSource(control, &source)) Fail(rc, rc);
    PopSetListWidth(control, static_cast<int16_t>(30 * LOWORD(GetDialogBaseUnits())));
}

} // namespace

void AttachComptetListByKind(HWND window, int16_t edit, int16_t pop, short kind)
{
    const KIND k = KindOf(IndexOfKind(kind));
    HWND field = DlgGetItem(window, edit);
    FailNull(field);
    if (short rc = EditSetFormat(field, edit == kSubmittingEdit ? 0x100000 : k.options)) Fail(rc, rc);
    DlgSendItemMessage(window, edit, EM_LIMITTEXT, static_cast<WPARAM>(k.limit), 0);
    Bind(window, pop, k.index, 0);
}

void AttachComptetCodePostalList(HWND window, int16_t, int16_t pop, short leadingRows)
{
    Bind(window, pop, CPTA::CICT_TYPECODEP::INDEX_NUMBER, static_cast<int32_t>(leadingRows));
}

short OnComptetKindChanged(HWND window, short accountType, int16_t edit, int16_t kindControl, WPARAM wp,
                           void* request)
{
    const short index = IndexOfKind(static_cast<short>(DlgGetValue(window, kindControl)));
    return ComptetListByKindProc(window, accountType, edit, index, wp, request, kindControl);
}

short ComptetCodePostalListProc(HWND window, short accountType, int16_t edit, WPARAM wp, void* request)
{
    return ComptetListByKindProc(window, accountType, edit, CPTA::CICT_TYPECODEP::INDEX_NUMBER, wp, request,
                                 0);
}

short ComptetListByKindProc(HWND window, short accountType, int16_t edit, short index, WPARAM wp,
                            void* request, int16_t kindControl)
{
    const KIND k = KindOf(index);
    const short base = CptaBase();
    RecImage image(T::IMAGE_SIZE);
    switch (*static_cast<int16_t*>(request)) {
    case POPN_ROWCHOSEN:
        return ComboRun(MT_SHELL, [&]() -> short {
            auto& row = *static_cast<POPREQROW*>(request);
            if (RereadRow(base, k.index, row, image)) {
                const char* text = image.Text(k.key == T::Off::CT_Classement ? T::Off::CT_Intitule : k.key);
                if (k.index == CPTA::CICT_TYPECODEP::INDEX_NUMBER && kindControl) {
                    DlgSetValue(window, kindControl, 0);
                    AttachComptetListByKind(window, edit, static_cast<int16_t>(LOWORD(wp)), 0);
                    text = image.Text(T::Off::CT_Num);
                }
                DlgSetText(window, edit, text);
                DlgSetModified(window, edit, 1);
            }
            DlgSelectAll(window, edit);
            return 0;
        });
    case POPN_ROWTEXT:
        return ComboRun(MT_SHELL, [&]() -> short {
            auto& row = *static_cast<POPREQROW*>(request);
            if (!row.position) {
                char label[256];
                ResGetIndString(nullptr, kLeadingList, 3, label);
                WriteLabel(row, label);
            } else {
                RereadRow(base, k.index, row, image);
                if (k.key == T::Off::CT_Classement)
                    WriteLabel(row, image.Text(T::Off::CT_Intitule));
                else
                    WriteLabel(row, image.Text(k.key), image.Text(T::Off::CT_Intitule));
            }
            return 0;
        });
    case POPN_POSITION:
        return ComboRun(MT_SHELL, [&]() -> short {
            const int16_t mode = static_cast<POPREQPOSITION*>(request)->mode;
            char text[256];
            EditText(window, edit, text, sizeof text);
            if (k.key == T::Off::CT_Classement) text[17] = 0;
            image.SetShort(T::Off::CT_Type, accountType);
            image.SetText(k.key, k.keyWidth, text);
            std::strcpy(text, image.Text(k.key));
            if (mode == VXACC_FIRST) {
                Access(base, VXACC_EQGREATER, k.index, image.data());
            } else {
                if (*text)
                    RaiseLastByte(image.TextAt(k.key));
                else
                    image.SetShort(T::Off::CT_Type, static_cast<int16_t>(accountType + 1));
                Access(base, VXACC_LESSER, k.index, image.data());
            }
            if (AtEnd(base, T::FILE_NUMBER) || image.Short(T::Off::CT_Type) != accountType ||
                (*text && !BeginsWith(image.Text(k.key), text)))
                return 1;
            return 0;
        });
    default:
        return static_cast<short>(PopDefCallback(window, wp, reinterpret_cast<LPARAM>(request)));
    }
}
