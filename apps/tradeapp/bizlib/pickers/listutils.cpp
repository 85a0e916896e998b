// Small services around drop-downs and record lists: emptying and filling
// drop-downs with fixed items, a record-list request's file, typing into a
// control, asking for a file to open, and the last purchase price of an
// item for a pair of range values.
#include <cstring>

#include "cial/f_artprix.h"
#include "cial/f_artprix_indexes.h"
#include "cptarules/p_analytiqueappl.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/dlgctrl.h"
#include "pickstate.h"
#include "recimage.h"
#include "tradebiz/comptetlists.h"
#include "vodex/files/vxfile.h"
#include "vodex/intf/vodexintf.h"

using namespace pickers;

namespace {

// STR# 28907: the leading texts of the services' drop-down.
constexpr uint16_t kLeadingList = 28907;
// The open dialog's template, its title and default file name.
constexpr uint16_t kOpenTemplate = 702;
constexpr uint16_t kOpenTitle = 2396;
constexpr uint16_t kOpenDefaultName = 2395;

} // namespace

short PopClearItems(HWND window, int16_t pop, short keepFirst)
{
    HWND control = DlgGetItem(window, pop);
    const long n = control ? PopGetCount(control) : 0;
    if (n <= 0) return 0;
    const long deletions = keepFirst ? n - 1 : n;
    for (long i = 0; i < deletions; ++i)
        if (short rc = PopDeleteItem(control, keepFirst ? 1 : 0)) return rc;
    return static_cast<short>(deletions);
}

short FillPlanAnaCombo(HWND window, int16_t pop, short withCodes)
{
    HWND control = DlgGetItem(window, pop);
    const short plans = GetNbPlansAna();
    int16_t inColumn[3] = {0, 0, 0};
    int found = 0;
    for (short p = 1; p <= plans; ++p) {
        char title[40];
        int16_t column = 0;
        AnalyticPlan(p, title, &column);
        if (column && found < 3) inColumn[found++] = p;
        if (short rc = PopInsertItem(control, p - 1, 0, title, withCodes ? p : 0)) return rc;
    }
    if (!withCodes) return 0;
    for (long i = PopGetCount(control) - 1; i >= 0; --i) {
        const int code = PopGetItemCode(control, i);
        for (int16_t kept : inColumn)
            if (kept && code == kept) {
                PopDeleteItem(control, i);
                break;
            }
    }
    return 0;
}

short FillServiceCptaPop(HWND window, int16_t pop, short flags)
{
    HWND control = DlgGetItem(window, pop);
    char text[kResTextSize];
    long row = 0;
    if (flags & 1) {
        ResGetIndString(nullptr, kLeadingList, 2, text);
        if (short rc = PopInsertItem(control, row++, 0, text, 0)) return rc;
    }
    if (flags & 2) {
        ResGetIndString(nullptr, kLeadingList, 15, text);
        if (short rc = PopInsertItem(control, row++, 0, text, 0)) return rc;
    }
    for (int i = 0; i < 30; ++i) {
        CptaService(i, text);
        if (short rc = PopInsertItem(control, row++, 0, text, 0)) return rc;
    }
    return 0;
}

short IsNotFile39(const void* request)
{
    int16_t file;
    std::memcpy(&file, static_cast<const char*>(request) + 3 * sizeof(int16_t), sizeof file);
    return file != 39 ? 1 : 0;
}

int TypeTextIntoCtrl(HWND window, int16_t control, const char* text)
{
    HWND target = DlgGetItem(window, control);
    if (!target) target = ModGetMainWindow();
    int sent = 0;
    for (const char* p = text; *p; ++p, ++sent)
        SendMessageA(target, WM_CHAR, static_cast<unsigned char>(*p), 1);
    return sent;
}

void MakeResPath(uint16_t textId, char* path)
{
    char text[kResTextSize];
    ResGetString(textId, text);
    lstrcpynA(path, text, kFileDlgPath);
}

short AskOpenFilePath(char* path, short keep)
{
    char title[kResTextSize];
    ResGetString(kOpenTitle, title);
    OPENDLG request{};
    request.templateId = kOpenTemplate;
    request.title = title;
    request.filterName = title;
    if (!keep) path[0] = 0;
    lstrcpynA(request.path, path, kFileDlgPath);
    if (!keep || FilePathIsNull(request.path)) MakeResPath(kOpenDefaultName, request.path);
    if (FileDlgOpen(&request) != 1) return 0;
    std::memcpy(path, request.path, kFileDlgPath);
    return 1;
}

short ReadArtPrixByKey(void* image, const char* itemRef, int32_t enum1, int32_t enum2)
{
    using P = CIAL::CFARTPRIX;
    RecImage key(P::IMAGE_SIZE);
    key.SetText(P::Off::AR_Ref, P::Len::AR_Ref, itemRef);
    key.SetLong(P::Off::AG_No1, enum1);
    key.SetLong(P::Off::AG_No2, enum2);
    std::memcpy(image, key.data(), P::IMAGE_SIZE);
    const short status = VX_Acces(CialBase(), VXACC_EQGREATER, CIAL::CIAP_PRIX::INDEX_NUMBER, image);
    FailCbErr(status);
    if (status == 1) std::memset(image, 0, P::IMAGE_SIZE);
    return status;
}
