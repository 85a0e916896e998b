// Free-field data blocks are the engine's layout of the file's free fields;
// each field is read from and written to a block through the engine.
#include "tradebiz/auxfields.h"

#include <cstring>
#include <memory>
#include <vector>

#include "cial/f_enumlibrecial.h"
#include "cial/f_enumlibrecial_indexes.h"
#include "cpta/f_enumlibrecpta.h"
#include "cpta/f_enumlibrecpta_indexes.h"
#include "cpta/p_dossier.h"
#include "cpta/structs.h"
#include "cptaview.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/list/list.h"
#include "gxtk/text/dates.h"
#include "gxtk/text/numformat.h"
#include "gxtk/window/dlgctrl.h"
#include "showfail.h"
#include "tradebiz/amounts.h"
#include "tradebiz/ifrs.h"
#include "tradestate/cptacache.h"
#include "vodex/intf/objfile.h"
#include "vodex/intf/vodexintf.h"

using namespace bizcpta;

namespace {

constexpr short kMsgAddListValue = 2071;
// STR# 2358 item 3: the IFRS plan's title; STR# 2352 item 21: a plan by
// its number.
constexpr unsigned short kPlanTitles = 2358, kIfrsTitle = 3;
constexpr unsigned short kUnitTexts = 2352, kPlanNumberText = 21;
constexpr short kColumnStates = 112;
constexpr short kStateRemoved = 2;
constexpr short kStateMarked = 4;
// Accounting parameter record 4: the inquiry columns' states, 15 views.
constexpr short kColumnsVrac = 4;
constexpr short kViews = 15;
// Edit options of the field types.
constexpr int32_t kEditDate = 0x10000000;
constexpr int32_t kEditReal = 0x08000000;
constexpr int32_t kEditText = 0x00100000;
constexpr int32_t kEditLongDate = 0x00040000;
// The subscriptions' headers and lines share the documents' value lists.
short ListFileOf(short file)
{
    return file == 47 ? 36 : file == 48 ? 37 : file;
}

std::unique_ptr<unsigned char[]> Block(short base, short file, unsigned short* length)
{
    *length = 0;
    FailCbErr(VX_GetAuxDataLen(base, file, length));
    return std::unique_ptr<unsigned char[]>(new unsigned char[*length + 1]());
}

const short* ViewStates(short view)
{
    const unsigned char* image = CptaParameterImage(kColumnsVrac);
    if (!image || view < 0 || view >= kViews) return nullptr;
    return reinterpret_cast<const short*>(image) + view * kColumnStates;
}

short StateOf(const short* states, short id)
{
    return states && id >= 1 && id <= kColumnStates ? states[id - 1] : 0;
}

} // namespace

void GetAuxFieldCount(short base, short file, short index, char* name)
{
    *name = 0;
    short count = 0;
    if (VX_GetAuxDataNbField(base, file, &count) != 0 || index < 0 || index >= count) return;
    VodexCore::tagDEFAUXFIELD field = {};
    if (VX_GetAuxDataFStruct(base, file, index, &field) != 0) return;
    std::memcpy(name, field.szName, VodexCore::VDX_AUXNAMELEN);
    name[VodexCore::VDX_AUXNAMELEN] = 0;
}

void GetAuxFieldValueText(short base, short file, unsigned long position, short index, char* text,
                          UINT* align)
{
    *text = 0;
    *align = 0;
    try {
        short count = 0;
        FailCbErr(VX_GetAuxDataNbField(base, file, &count));
        unsigned short length = 0;
        std::unique_ptr<unsigned char[]> block = Block(base, file, &length);
        const short has = VX_GetAuxData(base, file, static_cast<uint32_t>(position), block.get());
        FailCbErr(has);
        if (has != 0 || index < 0 || index >= count) return;
        VodexCore::tagDEFAUXFIELD field = {};
        FailCbErr(VX_GetAuxDataFStruct(base, file, index, &field));
        std::vector<unsigned char> value(std::max<size_t>(field.nLen, 16) + 1, 0);
        FailCbErr(VX_GetAuxDataField(base, file, index, block.get(), value.data()));
        switch (field.nType) {
        case kAuxDate: {
            const PACKEDDATE d = Get<PACKEDDATE>(value.data(), 0);
            if (d) DateToText(d, text);
            break;
        }
        case kAuxReal:
            NumToTextBlankZero(Get<double>(value.data(), 0), kValueReal, text);
            *align = kRightCellFormat;
            break;
        case kAuxText:
        case kAuxListText:
            std::strncpy(text, reinterpret_cast<const char*>(value.data()), kNumTextSize - 1);
            text[kNumTextSize - 1] = 0;
            break;
        case kAuxLongDate: {
            const LONGDATE d = Get<LONGDATE>(value.data(), 0);
            if (d) LDateToText(d, text);
            break;
        }
        case kAuxAmount:
            FormatAmount(Get<double>(value.data(), 0), text);
            *align = kRightCellFormat;
            break;
        default:
            break;
        }
    } catch (const GXCore::FAILINFO&) {
        *text = 0;
    }
}

void SetCtrlStyleByFieldType(HWND window, short file, short index, short control, const void* block,
                             short type)
{
    const short base = CommercialBase();
    unsigned char value[512] = {};
    switch (type) {
    case kAuxDate:
        FailCbErr(VX_GetAuxDataField(base, file, index, block, value));
        DlgSetDate(window, control, Get<PACKEDDATE>(value, 0));
        break;
    case kAuxReal:
        FailCbErr(VX_GetAuxDataField(base, file, index, block, value));
        NumMakePicture(window, control, Get<double>(value, 0), 4);
        break;
    case kAuxText:
    case kAuxListText:
        FailCbErr(VX_GetAuxDataField(base, file, index, block, value));
        DlgSetText(window, control, reinterpret_cast<const char*>(value));
        break;
    case kAuxLongDate:
        FailCbErr(VX_GetAuxDataField(base, file, index, block, value));
        DlgSetLDate(window, control, Get<LONGDATE>(value, 0));
        break;
    case kAuxAmount: {
        FailCbErr(VX_GetAuxDataField(base, file, index, block, value));
        char shown[kNumTextSize];
        DlgSetText(window, control, FormatAmount(Get<double>(value, 0), shown));
        break;
    }
    default:
        break;
    }
}

void SetEditFormatByFieldType(HWND window, short control, const VodexCore::tagDEFAUXFIELD& field)
{
    HWND edit = DlgGetItem(window, control);
    auto limit = [&](int n) { SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(n), 0); };
    switch (field.nType) {
    case kAuxDate:
        EditSetFormat(edit, kEditDate);
        limit(6);
        break;
    case kAuxReal:
        EditSetFormat(edit, kEditReal);
        limit(14);
        EditSetDecimals(edit, 4);
        break;
    case kAuxText:
    case kAuxListText:
        EditSetFormat(edit, kEditText);
        limit(field.nLen > 0 ? field.nLen - 1 : 0);
        break;
    case kAuxLongDate:
        EditSetFormat(edit, kEditLongDate);
        limit(8);
        break;
    case kAuxAmount:
        EditSetFormat(edit, kEditReal);
        limit(14);
        EditSetDecimals(edit, EditGetDecimalsClass1());
        break;
    default:
        break;
    }
}

short GetAuxFieldInfo(short base, short file, short index, const char* value, short ask)
{
    if (!*value) return 1;
    VodexCore::tagDEFAUXFIELD field = {};
    FailCbErr(VX_GetAuxDataFStruct(base, file, index, &field));
    if (field.nType != kAuxListText) return 1;
    const bool commercial = base == CommercialBase();
    using LC = CIAL::CFENUMLIBRECIAL;
    using LA = CPTA::CFENUMLIBRECPTA;
    const short listFile = commercial ? LC::FILE_NUMBER : LA::FILE_NUMBER;
    const short index0 = commercial ? CIAL::CIELCIAL_INT::INDEX_NUMBER : CPTA::CIELCPTA_INT::INDEX_NUMBER;
    unsigned char image[LC::IMAGE_SIZE] = {};
    static_assert(LC::IMAGE_SIZE == LA::IMAGE_SIZE, "both value lists share their layout");
    Put<short>(image, LC::Off::N_Info, static_cast<short>(field.nRank));
    Put<short>(image, LC::Off::N_File, commercial ? ListFileOf(file) : file);
    PutText(image, LC::Off::EL_Intitule, LC::Len::EL_Intitule, value);
    unsigned char probe[LC::IMAGE_SIZE];
    std::memcpy(probe, image, sizeof probe);
    const short status = VX_Acces(base, VXACC_TESTKEY, index0, probe);
    FailCbErr(status);
    if (status == 0) return 1;
    if (ask && MsgShow(nullptr, kMsgAddListValue, TradeBiz::MSGTABLE_SHELL, value) == IDNO) return 0;
    FailCbErr(VX_Acces(base, VXACC_INSERT, listFile, image));
    uint32_t position = 0;
    FailCbErr(VX_GetRecordPos(base, listFile, &position));
    FailCbErr(VX_Notify(base, listFile, VXNOTIFY_RECINSERT, 0, VXSCOPE_ALL, static_cast<int32_t>(position)));
    return 1;
}

short GetSelectedAuxFieldType(HWND window, short listId, short base, short file)
{
    HWND list = DlgGetItem(window, listId);
    uint32_t position = 0;
    const long row = ListGetFirstSelected(list, &position);
    if (row < 0) return 0;
    VodexCore::tagDEFAUXFIELD field = {};
    if (VX_GetAuxDataFStruct(base, file, static_cast<short>(row), &field) != 0) return 0;
    return static_cast<short>(field.nRank);
}

short CopyAuxData(short sourceBase, short targetBase, short file, unsigned long source, unsigned long target,
                  short notify)
{
    try {
        unsigned short length = 0;
        FailCbErr(VX_GetAuxDataLen(sourceBase, file, &length));
        if (length == 0) return 0;
        std::vector<unsigned char> from(length, 0), to(length, 0), value(length, 0);
        const short has = VX_GetAuxData(sourceBase, file, static_cast<uint32_t>(source), from.data());
        FailCbErr(has);
        if (has != 0) {
            FailCbErr(VX_SetAuxData(targetBase, file, static_cast<uint32_t>(target), nullptr));
        } else {
            short count = 0;
            FailCbErr(VX_GetAuxDataNbField(sourceBase, file, &count));
            for (short i = 0; i < count; ++i) {
                std::fill(value.begin(), value.end(), 0);
                FailCbErr(VX_GetAuxDataField(sourceBase, file, i, from.data(), value.data()));
                FailCbErr(VX_SetAuxDataField(targetBase, file, i, to.data(), value.data()));
            }
            FailCbErr(VX_SetAuxData(targetBase, file, static_cast<uint32_t>(target), to.data()));
        }
        if (notify)
            FailCbErr(VX_Notify(targetBase, file, VXNOTIFY_RECUPDATE, 0, VXSCOPE_ALL,
                                static_cast<int32_t>(target)));
        return 0;
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    }
}

void ClearAuxFieldCtrls(HWND list, short base, short file, short firstColumn)
{
    short count = 0;
    try {
        FailCbErr(VX_GetAuxDataNbField(base, file, &count));
    } catch (const GXCore::FAILINFO& f) {
        TradeBiz::ShowFailure(f, TradeBiz::MSGTABLE_CPTA);
        Fail(1, 0);
    }
    for (int id = firstColumn + kAuxColumnCount - 1; id >= firstColumn + count; --id)
        ListRemoveColumn(list, static_cast<int16_t>(id));
}

void GetAnalyticColumnTitle(short column, char* title)
{
    *title = 0;
    const short k = static_cast<short>(column - kFirstAnalyticColumn);
    const auto* plans = reinterpret_cast<const CPTA::AnalytiqueEntry*>(Analytique());
    const short plan = GetColumnPlanNumber(k);
    if (plan) {
        if (plan == Get<short>(Dossier(), CPTA::CPDOSSIER::Off::N_AnalytiqueIFRS)) {
            ResGetIndString(nullptr, kPlanTitles, kIfrsTitle, title);
        } else {
            std::memcpy(title, plans[plan - 1].A_Intitule, sizeof plans->A_Intitule);
            title[sizeof plans->A_Intitule] = 0;
        }
    }
    if (*title) return;
    char picture[kResTextSize];
    ResGetIndString(nullptr, kUnitTexts, kPlanNumberText, picture);
    wsprintfA(title, picture, plan ? plan : column - 40);
}

void GetInquiryHeaderText(short base, short file, LISTREQ_COLNAME* request, short stringList)
{
    const short id = request->column;
    if (id >= kFirstAuxColumn && id < kFirstAuxColumn + kAuxColumnCount) {
        GetAuxFieldCount(base, file, static_cast<short>(id - kFirstAuxColumn), request->name);
        return;
    }
    if (id >= kFirstAnalyticColumn && id < kFirstAnalyticColumn + 3) {
        GetAnalyticColumnTitle(id, request->name);
        return;
    }
    request->listId = stringList;
}

void DrawInquiryHeaderCell(short base, short file, const LISTREQ_DRAWHEAD* request, short stringList)
{
    char text[kResTextSize] = {};
    LISTREQ_COLNAME name = {0, 0, request->column, text};
    GetInquiryHeaderText(base, file, &name, stringList);
    if (name.listId)
        ResGetIndString(nullptr, static_cast<unsigned short>(name.listId),
                        static_cast<unsigned short>(request->column), text);
    RECT rect = request->rect;
    DrawTextA(request->dc, text, -1, &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
}

void RemoveInquiryColumns(HWND list, short view)
{
    const short* states = ViewStates(view);
    for (short id = 1; id <= kColumnStates; ++id)
        if (StateOf(states, id) == kStateRemoved) ListRemoveColumn(list, id);
    // The free fields the entries' file does not have.
    short count = 0;
    if (VX_GetAuxDataNbField(AccountingBase(), 39, &count) != 0) count = 0;
    for (int id = kFirstAuxColumn + kAuxColumnCount - 1; id >= kFirstAuxColumn + count; --id)
        ListRemoveColumn(list, static_cast<int16_t>(id));
}

void ShowInquiryColumns(HWND list, short view)
{
    const short* states = ViewStates(view);
    for (short id = 1; id <= kColumnStates; ++id) {
        const short state = StateOf(states, id);
        if (state == 0 || ListFindColumn(list, id) < 0) continue;
        ListSetColumnVisible(list, id, state == 1 || state == 3);
    }
}

void GetInquiryColumnFlags(LISTREQ_COLCONSTRAINT* request, short view)
{
    const short state = StateOf(ViewStates(view), request->column);
    if (request->staysHidden) *request->staysHidden = state == kStateMarked ? 1 : 0;
    if (request->staysShown) *request->staysShown = state == 1 || state == 3 ? 1 : 0;
}

void CopyAuxFieldDescriptions(VodexObjet::CVXFILE& source, VodexObjet::CVXFILE& target)
{
    const short count = source.GetAuxDataNbField();
    if (count <= 0) return;
    std::vector<VodexCore::tagDEFAUXFIELD> fields(static_cast<size_t>(count));
    source.GetAuxDataStruct(fields.data());
    // The engine numbers the fields it is given.
    for (VodexCore::tagDEFAUXFIELD& f : fields) f.nRank = 0;
    target.SetAuxDataStruct(count, fields.data());
    CopyAuxFieldDefinitions(source, target);
}
