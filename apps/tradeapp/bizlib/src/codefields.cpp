#include "tradebiz/codefields.h"

#include <cstring>

#include "bizutil/textops.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_compter.h"
#include "cpta/f_comptet.h"
#include "cpta/f_libelle.h"
#include "cpta/f_modeleg.h"
#include "cpta/f_modeler.h"
#include "cpta/f_piece.h"
#include "cpta/p_dossier.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/db/search/search.h"
#include "gxtk/list/list.h"
#include "gxtk/window/dlgctrl.h"
#include "shortcuts.h"
#include "showfail.h"
#include "tradebiz/acctcodes.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

constexpr size_t kShortcutLength = 7;
constexpr size_t kRecordRoom = 2048;
constexpr short kIndexCompteR = 25;

// The code and label fields that a selected record hands to a control;
// hasCode false for the files without code.
struct SELECTEDFILE {
    short file;
    bool hasCode;
    size_t code, label;
};

const SELECTEDFILE kSelected[] = {
    {1, true, CPTA::CFCOMPTEG::Off::CG_Num, CPTA::CFCOMPTEG::Off::CG_Intitule},
    {6, true, CPTA::CFCOMPTEA::Off::CA_Num, CPTA::CFCOMPTEA::Off::CA_Intitule},
    {9, true, CPTA::CFCOMPTER::Off::CR_Num, CPTA::CFCOMPTER::Off::CR_Intitule},
    {10, true, CPTA::CFCOMPTET::Off::CT_Num, CPTA::CFCOMPTET::Off::CT_Intitule},
    {24, false, 0, CPTA::CFPIECE::Off::PI_Intitule},
    {27, false, 0, CPTA::CFMODELEG::Off::MG_Intitule},
    {29, false, 0, CPTA::CFMODELER::Off::MR_Intitule},
    {33, false, 0, CPTA::CFLIBELLE::Off::LB_Intitule},
};

void Rewrite(HWND window, short control, const char* text)
{
    DlgSetText(window, control, text);
    DlgSetFocus(window, control, 0, 256);
    DlgSetModified(window, control, 1);
}

void Show(const GXCore::FAILINFO& f)
{
    TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
}

// The base, file and position of the selected record.
void Selected(const LISTNOTIFYBLOCK* block, short* base, short* file, short* index, uint32_t* position)
{
    if (SearchIsOpen()) {
        *base = SearchGetBase();
        *file = SearchGetFile();
        FailCbErr(VX_GetIndIndex(*base, *file, 0, index));
        *position = SearchGetDraggedRecordPos();
        if (*position == 0) Fail(1, 0);
        return;
    }
    LISTDESC desc = {};
    FailCbErr(ListGetDesc(block->list, &desc));
    *base = desc.base;
    *file = desc.file;
    *index = desc.index;
    if (ListGetFirstSelected(block->list, position) < 0) Fail(1, 0);
}

short CopySelected(HWND window, short control, const LISTNOTIFYBLOCK* block, bool code)
{
    short base = 0, file = 0, index = 0;
    uint32_t position = 0;
    try {
        Selected(block, &base, &file, &index, &position);
    } catch (const GXCore::FAILINFO& f) {
        Show(f);
        return 0;
    }
    if (base != AccountingBase()) return 0;
    for (const SELECTEDFILE& s : kSelected) {
        if (s.file != file) continue;
        if (code && !s.hasCode) return 0;
        unsigned char record[kRecordRoom] = {};
        if (!ReadSelectedListRecord(block, record)) return 0;
        Rewrite(window, control, Text(record, code ? s.code : s.label));
        return 1;
    }
    return 0;
}

} // namespace

short ReadByShortcut(short index, const char* shortcut, void* record)
{
    try {
        char key[kShortcutLength + 1] = {};
        std::strncpy(key, shortcut, kShortcutLength);
        const SHORTCUTFILE* f = ShortcutFileOfIndex(index);
        if (f) PutText(record, f->shortcut, kShortcutLength + 1, key);
        const short status = VX_Acces(AccountingBase(), VXACC_EQGREATER, index, record);
        FailCbErr(status);
        if (status != 0) Fail(1, 0);
        return 1;
    } catch (const GXCore::FAILINFO& f) {
        Show(f);
        return 0;
    }
}

short CompleteCodeField(HWND window, short control, short index, const char* text)
{
    char typed[kShortcutLength + 1] = {};
    std::strncpy(typed, text, kShortcutLength);
    if (std::strcmp(typed, "0") == 0) {
        using D = CPTA::CPDOSSIER;
        short length = 0;
        if (index == 4 || index == kIndexCompteR) length = Get<short>(Dossier(), D::Off::D_LgCg);
        if (index == 16) length = Get<short>(Dossier(), D::Off::D_LgAn);
        char own[64] = {};
        DlgGetTextN(window, control, own, sizeof own);
        if (length <= 0 || length > 13 || std::strlen(own) >= size_t(length)) return 0;
        StrPadZeros(own, length);
        Rewrite(window, control, own);
        return 1;
    }
    if (index == kIndexCompteR) return 0;
    const SHORTCUTFILE* f = ShortcutFileOfIndex(index);
    if (!f || !f->hasCode) return 0;
    unsigned char record[kRecordRoom] = {};
    if (!ReadByShortcut(index, typed, record)) return 0;
    Rewrite(window, control, Text(record, f->code));
    return 1;
}

short ExpandLabelShortcut(HWND window, short control, const char* text)
{
    for (short index : {100, 4, 16, 35, 82, 88}) {
        unsigned char record[kRecordRoom] = {};
        if (!ReadByShortcut(index, text, record)) continue;
        Rewrite(window, control, Text(record, ShortcutFileOfIndex(index)->label));
        return 1;
    }
    return 0;
}

short ReadSelectedListRecord(const LISTNOTIFYBLOCK* block, void* record)
{
    try {
        short base = 0, file = 0, index = 0;
        uint32_t position = 0;
        Selected(block, &base, &file, &index, &position);
        const short status = VX_SetRecordPos(base, index, position, record);
        FailCbErr(status);
        return status == 0 ? 1 : 0;
    } catch (const GXCore::FAILINFO& f) {
        Show(f);
        return 0;
    }
}

short CopySelectedCodeToCtrl(HWND window, short control, const LISTNOTIFYBLOCK* block)
{
    return CopySelected(window, control, block, true);
}

short CopySelectedLabelToCtrl(HWND window, short control, const LISTNOTIFYBLOCK* block)
{
    return CopySelected(window, control, block, false);
}
