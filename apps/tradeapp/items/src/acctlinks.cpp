// The accounting links of an item on its logistics page: per accounting
// category and kind, the general account, analytic section and three taxes
// of the item, else of its family. A row of F_ARTCOMPTA is written only
// while the item's values differ from its family's, and goes when the last
// difference is restored.
#include <algorithm>
#include <cstring>
#include <string>

#include <commctrl.h>

#include "cial/f_artcompta.h"
#include "cial/f_article.h"
#include "cial/f_famcompta.h"
#include "cial/p_parametrecial.h"
#include "cpta/f_comptea.h"
#include "cpta/f_compteg.h"
#include "cpta/f_taxe.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/editfmt.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "itempages_internal.h"
#include "itemstock_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/combolists.h"
#include "tradebiz/itemcosts.h"
#include "tradebiz/locks.h"
#include "tradebiz/records.h"
#include "tradebiz/remises.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradestate/cialcache.h"
#include "tradestate/cptacache.h"
#include "tradestate/databases.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using AC = CIAL::CFARTCOMPTA;
using FC = CIAL::CFFAMCOMPTA;

namespace {

constexpr int16_t CATEGORY = 4527, LIST = 4528, LABEL = 4529, ENTRY = 4530, DROP = 4531, KIND_TABS = 4536;
constexpr unsigned short ROW_LABELS = 4014, CATEGORY_KINDS = 4018;
constexpr short ACCT_TABLE = 4050, CONFIRM_TABLE = 2037, CONFIRM_QUESTION = 2043;
constexpr short FILE_ARTCOMPTA = 24, INDEX_IACP_REF = 76, MODE_EQUAL_OR_GREATER = 12;
constexpr short INDEX_ICG_NUM = 1, INDEX_ICA_NUM = 14, ACCT_DROPPED_ACCOUNT = 1339;
constexpr short FILE_COMPTEG = 1, INDEX_ICG_TYPE = 3, FILE_COMPTEA = 6, INDEX_ICA_TYPE = 17, FILE_TAXE = 18,
                INDEX_ITA_CODE = 58;
constexpr short VRAC_PARAMETRES = 1, VRAC_CATEGORIES = 16;
constexpr uint16_t FN_LOGISTICS = 4866;
constexpr int16_t FIRST_KIND_PAGE = 537;
constexpr int ROWS = 5, TAX_ROW = 2;

#pragma pack(push, 1)
struct ACCTROW {
    char label[36];
    char value[18];
    char title[36];
    char rate[36];
    char code[4];
};
#pragma pack(pop)
static_assert(sizeof(ACCTROW) == 130, "an accounting row keeps 130 bytes");

// Widths of the five values in the CPT_ block, and their offsets.
constexpr size_t VALUE_AT[ROWS] = {0, 14, 28, 32, 36}, VALUE_LEN[ROWS] = {14, 14, 4, 4, 4};

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

bool Editable(const ITEMWINDATA& data)
{
    return ProtCanWrite(FN_LOGISTICS) && data.lock;
}

void Copy(char* out, size_t size, const void* text, size_t width)
{
    const size_t n = std::min(strnlen(static_cast<const char*>(text), width), size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

std::string Text(HWND page, int16_t id)
{
    char text[256] = {};
    DlgGetText(page, id, text);
    return text;
}

short ItemPlan()
{
    const unsigned char* parameters = CialParameterImage(VRAC_PARAMETRES);
    return parameters ? Get<int16_t>(parameters, CIAL::CPPARAMETRECIAL::Off::P_ChpAnal) : 0;
}

// The category of a pop item: -1, or 0 to 29 (sales, purchases, stock).
int16_t CategoryOf(const ITEMWINDATA& data, long item)
{
    return item >= 0 && item < 30 ? data.acctMap[item] : -1;
}

void ReadItem(const ITEMWINDATA& data, unsigned char* item)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
}

// The key of the item's row for a category and kind, into `row`.
void RowKey(unsigned char* row, const unsigned char* item, int16_t category, int16_t kind)
{
    std::memset(row, 0, AC::IMAGE_SIZE);
    std::memcpy(row, item + A::Off::AR_Ref, A::Len::AR_Ref);
    Put<int16_t>(row, AC::Off::ACP_TypeFacture, kind);
    Put<int16_t>(row, AC::Off::ACP_Type, static_cast<int16_t>(category / 10));
    Put<int16_t>(row, AC::Off::ACP_Champ, static_cast<int16_t>(category % 10 + 1));
}

// Searches the item's row; true when `row` holds exactly it.
bool FindItemRow(unsigned char* row, const unsigned char* item, int16_t category, int16_t kind)
{
    RowKey(row, item, category, kind);
    unsigned char key[AC::IMAGE_SIZE];
    std::memcpy(key, row, sizeof key);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IACP_REF, row));
    return !VX_GetFI(Base(), FILE_ARTCOMPTA) && std::memcmp(row, key, AC::Len::AR_Ref) == 0 &&
           std::memcmp(row + AC::Off::ACP_Type, key + AC::Off::ACP_Type, 4) == 0 &&
           Get<int16_t>(row, AC::Off::ACP_TypeFacture) == kind;
}

COMPTACODES FamilyCodes(const unsigned char* item, int16_t category, int16_t kind)
{
    COMPTACODES codes{};
    unsigned char family[FC::IMAGE_SIZE] = {};
    char code[FC::Len::FA_CodeFamille + 1] = {};
    Copy(code, sizeof code, item + A::Off::FA_CodeFamille, A::Len::FA_CodeFamille);
    if (ReadFamComptaByCategory(category, kind, code, family) == 0)
        std::memcpy(&codes, family + FC::Off::FCP_Compta, sizeof codes);
    return codes;
}

std::string ValueOf(const COMPTACODES& codes, int r)
{
    char text[18] = {};
    Copy(text, sizeof text, reinterpret_cast<const char*>(&codes) + VALUE_AT[r], VALUE_LEN[r]);
    return text;
}

void SetValues(ITEMWINDATA& data, const COMPTACODES& codes)
{
    for (int r = 0; r < ROWS; ++r) Copy(data.acctValues[r], 18, ValueOf(codes, r).c_str(), VALUE_LEN[r]);
}

COMPTACODES CodesOf(const ITEMWINDATA& data)
{
    COMPTACODES codes{};
    for (int r = 0; r < ROWS; ++r)
        std::memcpy(reinterpret_cast<char*>(&codes) + VALUE_AT[r], data.acctValues[r],
                    strnlen(data.acctValues[r], VALUE_LEN[r] - 1));
    return codes;
}

// The accounting record searched with an exact match only; false when the
// base is not open or the record is missing.
bool FindAccount(short file, short index, unsigned char* record, size_t size, size_t keyAt, const char* value)
{
    if (AccountingDbHandle <= 0) return false;
    const short base = AccountingDbHandle;
    unsigned char key[256];
    std::memcpy(key, record, size);
    if (Failed(VX_Acces(base, MODE_EQUAL_OR_GREATER, index, record))) return false;
    return !VX_GetFI(base, file) && std::strcmp(reinterpret_cast<char*>(record + keyAt), value) == 0 &&
           std::memcmp(record, key, keyAt) == 0;
}

bool FindCompteG(const char* number, char* title)
{
    using G = CPTA::CFCOMPTEG;
    unsigned char record[G::IMAGE_SIZE] = {};
    Copy(reinterpret_cast<char*>(record + G::Off::CG_Num), G::Len::CG_Num, number, G::Len::CG_Num - 1);
    if (!FindAccount(FILE_COMPTEG, INDEX_ICG_TYPE, record, sizeof record, G::Off::CG_Num, number) ||
        Get<int16_t>(record, G::Off::CG_Type) != 0)
        return false;
    if (title) Copy(title, 36, record + G::Off::CG_Intitule, G::Len::CG_Intitule);
    return true;
}

bool FindCompteA(const char* number, char* title)
{
    using CA = CPTA::CFCOMPTEA;
    unsigned char record[CA::IMAGE_SIZE] = {};
    Put<int16_t>(record, CA::Off::N_Analytique, ItemPlan());
    Copy(reinterpret_cast<char*>(record + CA::Off::CA_Num), CA::Len::CA_Num, number, CA::Len::CA_Num - 1);
    if (AccountingDbHandle <= 0) return false;
    if (Failed(VX_Acces(AccountingDbHandle, MODE_EQUAL_OR_GREATER, INDEX_ICA_TYPE, record))) return false;
    if (VX_GetFI(AccountingDbHandle, FILE_COMPTEA) ||
        Get<int16_t>(record, CA::Off::N_Analytique) != ItemPlan() ||
        Get<int16_t>(record, CA::Off::CA_Type) != 0 ||
        std::strcmp(reinterpret_cast<char*>(record + CA::Off::CA_Num), number) != 0)
        return false;
    if (title) Copy(title, 36, record + CA::Off::CA_Intitule, CA::Len::CA_Intitule);
    return true;
}

bool FindTaxe(const char* code, unsigned char* record)
{
    using T = CPTA::CFTAXE;
    std::memset(record, 0, T::IMAGE_SIZE);
    Copy(reinterpret_cast<char*>(record + T::Off::TA_Code), T::Len::TA_Code, code, T::Len::TA_Code - 1);
    if (AccountingDbHandle <= 0) return false;
    if (Failed(VX_Acces(AccountingDbHandle, MODE_EQUAL_OR_GREATER, INDEX_ITA_CODE, record))) return false;
    return !VX_GetFI(AccountingDbHandle, FILE_TAXE) &&
           std::strcmp(reinterpret_cast<char*>(record + T::Off::TA_Code), code) == 0;
}

void BuildRow(const ITEMWINDATA& data, int16_t category, int r, ACCTROW* row)
{
    using T = CPTA::CFTAXE;
    std::memset(row, 0, sizeof *row);
    ResGetIndString(nullptr, ROW_LABELS, static_cast<unsigned short>(r + 1), row->label);
    const char* value = data.acctValues[r];
    if (!value[0]) return;
    if (r == 0) {
        Copy(row->value, sizeof row->value, value, 17);
        FindCompteG(value, row->title);
        return;
    }
    if (r == 1) {
        Copy(row->value, sizeof row->value, value, 17);
        FindCompteA(value, row->title);
        return;
    }
    Copy(row->code, sizeof row->code, value, 3);
    unsigned char tax[T::IMAGE_SIZE];
    if (!FindTaxe(value, tax)) return;
    const std::string shown = std::string(reinterpret_cast<char*>(tax + T::Off::CG_Num)) + "/" +
                              reinterpret_cast<char*>(tax + T::Off::TA_Code);
    Copy(row->value, sizeof row->value, shown.c_str(), 17);
    Copy(row->title, sizeof row->title, tax + T::Off::TA_Intitule, T::Len::TA_Intitule);
    double rate = Get<double>(tax, T::Off::TA_Taux);
    const int16_t sense = Get<int16_t>(tax, T::Off::TA_Sens);
    const int domain = category / 10;
    if ((domain == 0 && sense == 0) || (domain == 1 && sense == 1)) rate = -rate;
    char text[64] = {};
    FormatRemiseValue(Get<int16_t>(tax, T::Off::TA_TTaux), rate, text);
    Copy(row->rate, sizeof row->rate, text, sizeof row->rate - 1);
}

int16_t CurrentCategory(HWND page, const ITEMWINDATA& data)
{
    return CategoryOf(data, PopGetCur(DlgGetItem(page, CATEGORY)));
}

void LoadCategory(HWND page, long item)
{
    ITEMWINDATA data = Data(page);
    const int16_t category = CategoryOf(data, item);
    if (category < 0) return;
    const bool ok = ShowItemPageWork([&] {
        unsigned char article[A::IMAGE_SIZE] = {};
        ReadItem(data, article);
        unsigned char row[AC::IMAGE_SIZE];
        if (FindItemRow(row, article, category, data.acctKind)) {
            COMPTACODES codes;
            std::memcpy(&codes, row + AC::Off::ACP_Compta, sizeof codes);
            SetValues(data, codes);
        } else {
            SetValues(data, FamilyCodes(article, category, data.acctKind));
        }
    });
    if (!ok) std::memset(data.acctValues, 0, sizeof data.acctValues);
    ItemWinStore(page, data);
}

HDLARRAY BuiltRows(HWND page)
{
    const ITEMWINDATA data = Data(page);
    const int16_t category = CurrentCategory(page, data);
    HDLARRAY rows = HdlArrayNew(sizeof(ACCTROW), 0);
    FailNull(rows);
    for (int r = 0; r < ROWS; ++r) {
        ACCTROW row;
        BuildRow(data, category, r, &row);
        HdlArrayAppend(&rows, &row);
    }
    return rows;
}

void PutRow(HWND page, int r)
{
    HWND list = DlgGetItem(page, LIST);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    if (!desc.rowArray || r < 0 || r >= HdlArrayCount(desc.rowArray)) return;
    const ITEMWINDATA data = Data(page);
    ACCTROW row;
    BuildRow(data, CurrentCategory(page, data), r, &row);
    HdlArraySet(desc.rowArray, r, &row);
    ListRedrawRow(list, r);
}

void BuildRows(HWND page)
{
    HWND list = DlgGetItem(page, LIST);
    LISTDESC desc{};
    FailCbErr(ListGetDesc(list, &desc));
    HDLARRAY previous = desc.rowArray;
    desc.base = -1;
    desc.file = desc.index = 0;
    desc.rowDataSize = sizeof(ACCTROW);
    desc.columnsId = LIST;
    desc.rowArray = BuiltRows(page);
    desc.rowCount = ROWS;
    desc.headerHeight = ListCalcHeaderHeight(list);
    desc.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    FailCbErr(ListSetDesc(list, &desc, TRUE));
    if (previous) HdlArrayFree(previous);
    ListSelectOnlyRow(list, 0, 0);
    ListSetCurrentRow(list, 0, 0, TRUE);
}

long SelectedRow(HWND page)
{
    uint32_t pos = 0;
    return ListGetFirstSelected(DlgGetItem(page, LIST), &pos);
}

bool RowDiffersFromFamily(const ITEMWINDATA& data, const COMPTACODES& family)
{
    for (int r = 0; r < ROWS; ++r)
        if (data.acctValues[r][0] && ValueOf(family, r) != data.acctValues[r]) return true;
    return false;
}

// The item's row written when it differs from its family's; false after a
// failure (shown).
bool Store(HWND page, long item)
{
    ITEMWINDATA data = Data(page);
    if (!data.acctChanged) return true;
    const int16_t category = CategoryOf(data, item);
    if (category < 0) return true;
    return ShowItemPageWork([&] {
        FILELOCK lock(FILE_ARTCOMPTA);
        Check(lock.Code());
        unsigned char article[A::IMAGE_SIZE] = {};
        ReadItem(data, article);
        unsigned char row[AC::IMAGE_SIZE];
        const bool exists = FindItemRow(row, article, category, data.acctKind);
        if (!exists) RowKey(row, article, category, data.acctKind);
        const COMPTACODES codes = CodesOf(data);
        std::memcpy(row + AC::Off::ACP_Compta, &codes, sizeof codes);
        Put<int16_t>(row, AC::Off::ACP_TypeFacture, data.acctKind);
        if (exists)
            Check(ModifyArtCompta(row));
        else if (RowDiffersFromFamily(data, FamilyCodes(article, category, data.acctKind)))
            Check(InsertArtCompta(row));
        data.acctChanged = 0;
        ItemWinStore(page, data);
    });
}

void SetEntryFormat(HWND page, int r)
{
    HWND entry = DlgGetItem(page, ENTRY);
    EditSetFormat(entry, r == 0 ? EF_DIGITS3CAPS : EF_ALNUM | EF_UPPER);
    SendMessageA(entry, EM_LIMITTEXT, r < TAX_ROW ? 13 : 3, 0);
    static const POPSOURCE sources[] = {{0, FILE_COMPTEG, INDEX_ICG_TYPE, 0},
                                        {0, FILE_COMPTEA, INDEX_ICA_TYPE, 0},
                                        {0, FILE_TAXE, INDEX_ITA_CODE, 0}};
    if (AccountingDbHandle > 0) {
        POPSOURCE source = sources[r < TAX_ROW ? r : 2];
        source.base = AccountingDbHandle;
        HWND drop = DlgGetItem(page, DROP);
        PopSetRecordSource(drop, &source);
        PopSetListWidth(drop, static_cast<int16_t>(30 * LOWORD(GetDialogBaseUnits())));
    }
}

// An account or section dropped from an accounting list on row 0 or 1: a
// record of another kind (or of another plan) is refused silently.
LRESULT DropAccount(HWND page, uint32_t position)
{
    const long r = SelectedRow(page);
    if ((r != 0 && r != 1) || AccountingDbHandle <= 0) return 0;
    using G = CPTA::CFCOMPTEG;
    using CA = CPTA::CFCOMPTEA;
    unsigned char record[256] = {};
    char number[18] = {};
    if (r == 0) {
        if (Failed(VX_SetRecordPos(AccountingDbHandle, INDEX_ICG_NUM, position, record)) ||
            Get<int16_t>(record, G::Off::CG_Type) != 0)
            return 0;
        Copy(number, sizeof number, record + G::Off::CG_Num, G::Len::CG_Num);
    } else {
        if (Failed(VX_SetRecordPos(AccountingDbHandle, INDEX_ICA_NUM, position, record)) ||
            Get<int16_t>(record, CA::Off::CA_Type) != 0 ||
            Get<int16_t>(record, CA::Off::N_Analytique) != ItemPlan())
            return 0;
        Copy(number, sizeof number, record + CA::Off::CA_Num, CA::Len::CA_Num);
    }
    ITEMWINDATA data = Data(page);
    if (std::strcmp(number, data.acctValues[r]) == 0) return 0;
    data.acctChanged = 1;
    Copy(data.acctValues[r], 18, number, VALUE_LEN[r] - 1);
    ItemWinStore(page, data);
    if (Store(page, PopGetCur(DlgGetItem(page, CATEGORY)))) PutRow(page, static_cast<int>(r));
    return 0;
}

} // namespace

int16_t ArticleAccountingKind(HWND page) noexcept
{
    HWND tabs = DlgGetItem(page, KIND_TABS);
    if (!tabs || SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0) != 3) return 0;
    const int selected = TabGetSelectedPage(tabs);
    return selected >= FIRST_KIND_PAGE && selected < FIRST_KIND_PAGE + 3
               ? static_cast<int16_t>(selected - FIRST_KIND_PAGE)
               : 0;
}

bool ArticleAccountingBuildCategories(HWND page) noexcept
{
    return ShowItemPageWork([&] {
        ITEMWINDATA data = Data(page);
        HWND pop = DlgGetItem(page, CATEGORY);
        PopResetItems(pop);
        for (int16_t& m : data.acctMap) m = -1;
        const unsigned char* names = CialParameterImage(VRAC_CATEGORIES);
        long count = 0;
        for (int domain = 0; names && domain < 3; ++domain) {
            char kind[kResTextSize] = {};
            ResGetIndString(nullptr, CATEGORY_KINDS, static_cast<unsigned short>(domain + 1), kind);
            for (int i = 0; i < 10; ++i) {
                char name[37] = {};
                Copy(name, sizeof name, names + (domain * 10 + i) * 36, 36);
                if (!name[0]) continue;
                const std::string text = std::string(kind) + name;
                PopInsertItem(pop, count, 0, text.c_str(), static_cast<int16_t>(count));
                data.acctMap[count++] = static_cast<int16_t>(domain * 10 + i);
            }
        }
        data.acctKind = ArticleAccountingKind(page);
        ItemWinStore(page, data);
        PopSetCur(pop, 0);
        LoadCategory(page, 0);
        BuildRows(page);
        const bool any = count > 0, editable = Editable(data);
        for (int16_t id : {CATEGORY, LIST}) EnableWindow(DlgGetItem(page, id), any);
        for (int16_t id : {LABEL, ENTRY, DROP}) EnableWindow(DlgGetItem(page, id), any && editable);
        if (!any) DlgSetText(page, ENTRY, "");
        ArticleAccountingShowEntry(page, true);
        InvalidateRect(pop, nullptr, TRUE);
    });
}

void ArticleAccountingShowEntry(HWND page, bool commands) noexcept
{
    ShowItemPageWork([&] {
        HWND list = DlgGetItem(page, LIST);
        const long r = ListGetCurrentRow(list);
        LISTDESC desc{};
        ListGetDesc(list, &desc);
        if (r < 0 || r >= ROWS || !desc.rowArray) {
            DlgSetText(page, ENTRY, "");
        } else {
            ACCTROW row;
            HdlArrayGet(desc.rowArray, r, &row);
            SetEntryFormat(page, static_cast<int>(r));
            const ITEMWINDATA data = Data(page);
            DlgSetText(page, ENTRY, data.acctValues[r]);
            DlgSetText(page, LABEL, row.label);
        }
        DlgSetModified(page, ENTRY, 0);
    });
    if (commands) ArticleAccountingCommandState(page);
}

void ArticleAccountingCommandState(HWND page) noexcept
{
    if (WinGetActive() != page) return;
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) return;
    const long r = SelectedRow(page);
    bool on = r >= 0 && r < ROWS && ProtCanDelete(FN_LOGISTICS) && Editable(data);
    if (on) {
        LISTDESC desc{};
        ListGetDesc(DlgGetItem(page, LIST), &desc);
        ACCTROW row{};
        if (desc.rowArray) HdlArrayGet(desc.rowArray, r, &row);
        on = row.value[0] != 0;
    }
    CmdEnable(153, on);
}

void ArticleAccountingApplyEntry(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data) || !Editable(data) || GetFocus() != DlgGetItem(page, ENTRY)) return;
    const long r = SelectedRow(page);
    if (r < 0 || r >= ROWS) return;
    const std::string text = Text(page, ENTRY);
    if (text.empty() || text == data.acctValues[r]) return;
    bool found = false;
    char stored[18] = {};
    if (r == 0)
        found = FindCompteG(text.c_str(), nullptr);
    else if (r == 1)
        found = FindCompteA(text.c_str(), nullptr);
    else {
        unsigned char tax[CPTA::CFTAXE::IMAGE_SIZE];
        found = FindTaxe(text.c_str(), tax);
        if (found) Copy(stored, sizeof stored, tax + CPTA::CFTAXE::Off::TA_Code, 4);
    }
    if (!found) {
        if (r == 0) {
            MsgShow(nullptr, 4057, ACCT_TABLE, text.c_str());
        } else if (r == 1) {
            const short plan = ItemPlan();
            if (!plan) {
                MsgShow(nullptr, 4070, ACCT_TABLE);
            } else {
                char name[64] = {};
                if (CptaAnalytiqueTable && plan >= 1 && plan <= 11)
                    Copy(name, sizeof name, CptaAnalytiqueTable + (plan - 1) * 210, 36);
                MsgShow(nullptr, 4058, ACCT_TABLE, text.c_str(), name);
            }
        } else {
            MsgShow(nullptr, 4059, ACCT_TABLE, text.c_str());
        }
        DlgSelectAll(page, ENTRY);
        return;
    }
    data.acctChanged = 1;
    Copy(data.acctValues[r], 18, r < TAX_ROW ? text.c_str() : stored, VALUE_LEN[r] - 1);
    ItemWinStore(page, data);
    if (Store(page, PopGetCur(DlgGetItem(page, CATEGORY))))
        ShowItemPageWork([&] { PutRow(page, static_cast<int>(r)); });
    ArticleAccountingCommandState(page);
}

void ArticleAccountingRestoreFamily(HWND page) noexcept
{
    ShowItemPageWork([&] {
        ITEMWINDATA data = Data(page);
        const long item = PopGetCur(DlgGetItem(page, CATEGORY));
        const int16_t category = CategoryOf(data, item);
        const long r = SelectedRow(page);
        if (category < 0 || r < 0 || r >= ROWS) return;
        FILELOCK lock(FILE_ARTCOMPTA);
        Check(lock.Code());
        unsigned char article[A::IMAGE_SIZE] = {};
        ReadItem(data, article);
        unsigned char row[AC::IMAGE_SIZE];
        if (!FindItemRow(row, article, category, data.acctKind)) return;
        if (UserPrefs.deleteConfirmation == 1 &&
            MsgShow(nullptr, CONFIRM_QUESTION, CONFIRM_TABLE, Text(page, ENTRY).c_str()) != IDYES)
            return;
        const COMPTACODES family = FamilyCodes(article, category, data.acctKind);
        Copy(data.acctValues[r], 18, ValueOf(family, static_cast<int>(r)).c_str(), 17);
        for (int other = 0; other < ROWS; ++other)
            if (!data.acctValues[other][0]) {
                Copy(data.acctValues[other], 18, ValueOf(family, other).c_str(), 17);
                if (data.acctValues[other][0]) PutRow(page, other);
            }
        ItemWinStore(page, data);
        DlgSetText(page, ENTRY, data.acctValues[r]);
        if (RowDiffersFromFamily(data, family)) {
            const COMPTACODES codes = CodesOf(data);
            std::memcpy(row + AC::Off::ACP_Compta, &codes, sizeof codes);
            Check(ModifyArtCompta(row));
        } else {
            Check(DeleteArtCompta(row));
        }
        PutRow(page, static_cast<int>(r));
    });
}

LRESULT ArticleAccountingListRequest(HWND page, void* request) noexcept
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        DlgSelectAll(page, ENTRY);
        return 1;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row))
            ArticleAccountingShowEntry(page, true);
        return 0;
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, LIST, static_cast<unsigned short>(head.column),
                      DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_DRAWCELL: {
        auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        RECT r = cell.rect;
        const auto* row = static_cast<const ACCTROW*>(cell.data);
        const char* text = !row               ? ""
                           : cell.column == 1 ? row->label
                           : cell.column == 2 ? row->value
                           : cell.column == 3 ? row->title
                           : cell.column == 4 ? row->rate
                                              : "";
        char shown[40] = {};
        Copy(shown, sizeof shown, text, 36);
        DrawBitmapText(nullptr, cell.dc, &r, 0, 0, shown,
                       (cell.column == 4 ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                           DT_END_ELLIPSIS);
        return 1;
    }
    case LREQ_CANDROP: {
        const auto& drop = *static_cast<const LISTREQ_CANDROP*>(request);
        const long r = SelectedRow(page);
        return drop.base == AccountingDbHandle && AccountingDbHandle > 0 &&
                       ((r == 0 && drop.file == FILE_COMPTEG) || (r == 1 && drop.file == FILE_COMPTEA)) &&
                       ProtCanWrite(FN_LOGISTICS) && IsWindowEnabled(DlgGetItem(page, ENTRY))
                   ? 1
                   : 0;
    }
    case LREQ_DROPPED: {
        const auto& drop = *static_cast<const LISTREQ_DROPPED*>(request);
        ListForEachSelected(drop.source, page, LIST, ACCT_DROPPED_ACCOUNT, nullptr);
        return 1;
    }
    case ACCT_DROPPED_ACCOUNT:
        return DropAccount(page, static_cast<LISTEACHNOTE*>(request)->record);
    case LREQ_ROWDATA: {
        auto& row = *static_cast<LISTREQ_ROWDATA*>(request);
        return row.desc && row.desc->rowArray ? HdlArrayGet(row.desc->rowArray, row.row, row.data) : 0;
    }
    default:
        return ListDefSourceProc(page, LIST, request);
    }
}

LRESULT ArticleAccountingEntryRequest(HWND page, void* request) noexcept
{
    const int16_t code = *static_cast<int16_t*>(request);
    if (code == LREQ_CANDROP) return ArticleAccountingListRequest(page, request);
    if (code != LREQ_DROPPED) return 0;
    const long r = SelectedRow(page);
    HWND source = static_cast<const LISTREQ_DROPPED*>(request)->source;
    uint32_t position = 0;
    if ((r != 0 && r != 1) || AccountingDbHandle <= 0 || ListGetFirstSelected(source, &position) < 0)
        return 1;
    using G = CPTA::CFCOMPTEG;
    using CA = CPTA::CFCOMPTEA;
    unsigned char record[256] = {};
    if (Failed(VX_SetRecordPos(AccountingDbHandle, r == 0 ? INDEX_ICG_NUM : INDEX_ICA_NUM, position, record)))
        return 1;
    char number[18] = {};
    Copy(number, sizeof number, record + (r == 0 ? size_t{G::Off::CG_Num} : size_t{CA::Off::CA_Num}), 14);
    // The value is stored only when the user applies it (command 1).
    DlgSetText(page, ENTRY, number);
    DlgSelectAll(page, ENTRY);
    DlgSetModified(page, ENTRY, 1);
    WinActivate(page);
    return 1;
}

LRESULT ArticleAccountingDropDown(HWND page, WPARAM wp, void* request) noexcept
{
    const long r = SelectedRow(page);
    if (r == 0) return CompteGComboProc(page, wp, request, ENTRY, 0);
    if (r == 1) return CompteAComboProc(page, wp, request, ENTRY, ItemPlan());
    return TaxeComboProc(page, wp, request, ENTRY);
}

void ArticleAccountingCategoryChosen(HWND page) noexcept
{
    ShowItemPageWork([&] {
        LoadCategory(page, PopGetCur(DlgGetItem(page, CATEGORY)));
        BuildRows(page);
    });
    ArticleAccountingShowEntry(page, true);
}

void ArticleAccountingKindChosen(HWND page, int16_t tabPage) noexcept
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const long item = PopGetCur(DlgGetItem(page, CATEGORY));
        if (!Store(page, item)) Fail(1, 1);
        ITEMWINDATA data = Data(page);
        data.acctKind = static_cast<int16_t>(tabPage - FIRST_KIND_PAGE);
        ItemWinStore(page, data);
        LoadCategory(page, item);
        BuildRows(page);
    });
    // A failure of the kind's change is told through the accounting table.
    if (fail.GetErreur()) {
        ShowItemPageFailureIn(fail, ACCT_TABLE);
        return;
    }
    ArticleAccountingShowEntry(page, true);
}

void ArticleAccountingOnChange(HWND page, const FILENOTIFY& notice) noexcept
{
    if (notice.base != AccountingDbHandle) return;
    ShowItemPageWork([&] {
        if (notice.file == FILE_COMPTEG) PutRow(page, 0);
        if (notice.file == FILE_COMPTEA) PutRow(page, 1);
        if (notice.file == FILE_TAXE)
            for (int r = TAX_ROW; r < ROWS; ++r) PutRow(page, r);
    });
}

void ArticleAccountingRebuildRows(HWND page) noexcept
{
    if (!ShowItemPageWork([&] { BuildRows(page); })) {
        WinClose(page);
        return;
    }
    ArticleAccountingShowEntry(page, WinGetActive() == page);
}

void ArticleAccountingFreeRows(HWND page) noexcept
{
    HWND list = DlgGetItem(page, LIST);
    LISTDESC desc{};
    if (!list || ListGetDesc(list, &desc) != 0 || !desc.rowArray) return;
    HDLARRAY rows = desc.rowArray;
    desc.rowArray = nullptr;
    desc.rowCount = 0;
    ListSetDesc(list, &desc, FALSE);
    HdlArrayFree(rows);
}

void ArticleAccountingShortcut(HWND page, const char* text) noexcept
{
    const long r = SelectedRow(page);
    if ((r != 0 && r != 1) || !text || !text[0] || AccountingDbHandle <= 0 ||
        GetFocus() != DlgGetItem(page, ENTRY))
        return;
    using G = CPTA::CFCOMPTEG;
    using CA = CPTA::CFCOMPTEA;
    unsigned char record[256] = {};
    const size_t at = r == 0 ? size_t{G::Off::CG_Raccourci} : size_t{CA::Off::CA_Raccourci};
    Copy(reinterpret_cast<char*>(record + at), 8, text, 7);
    const short base = AccountingDbHandle;
    if (Failed(VX_Acces(base, MODE_EQUAL_OR_GREATER, r == 0 ? 4 : 16, record)) ||
        VX_GetFI(base, r == 0 ? FILE_COMPTEG : FILE_COMPTEA) ||
        std::strcmp(reinterpret_cast<char*>(record + at), text) != 0)
        return;
    char number[18] = {};
    Copy(number, sizeof number, record + (r == 0 ? size_t{G::Off::CG_Num} : size_t{CA::Off::CA_Num}), 14);
    DlgSetText(page, ENTRY, number);
    DlgSelectAll(page, ENTRY);
    DlgSetModified(page, ENTRY, 1);
}
