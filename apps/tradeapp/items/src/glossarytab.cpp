// The glossary and model tab of the item's complements page: the item's
// glossaries in an order of their own and its models, one per domain,
// attached from entry 4561 (creating the glossary or model when asked), by
// dropping records on the lists, and removed.
#include <cstring>
#include <string>

#include "cial/f_artgloss.h"
#include "cial/f_article.h"
#include "cial/f_artmodele.h"
#include "cial/f_glossaire.h"
#include "cial/f_modele.h"
#include "complements_internal.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/commands/cmdstate.h"
#include "gxtk/controls/pop.h"
#include "gxtk/controls/tabctrl.h"
#include "gxtk/db/rights/rights.h"
#include "gxtk/draw/draw.h"
#include "gxtk/list/list.h"
#include "gxtk/list/listreq.h"
#include "gxtk/messages.h"
#include "gxtk/text/dates.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "gxtk/window/windesk.h"
#include "itempages_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradeitems/pagesave.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;
using AG = CIAL::CFARTGLOSS;
using AM = CIAL::CFARTMODELE;
using GL = CIAL::CFGLOSSAIRE;
using MO = CIAL::CFMODELE;

namespace {

constexpr short INDEX_IAGL_REF = 73, INDEX_IAGL_NUM = 75, INDEX_IAM_CODE = 77, INDEX_IAM_MODELE = 78,
                INDEX_IGL_INTITULE = 80, INDEX_IGL_DOMAINE = 81, INDEX_IGL_NO = 82, INDEX_IMO_NO = 200,
                INDEX_IMO_INTITULE = 201;
constexpr short MODE_EXISTS = 1, MODE_INSERT = 2, MODE_NEXT = 8, MODE_LESSER = 9, MODE_LESSER_OR_EQUAL = 11,
                MODE_EQUAL_OR_GREATER = 12;
constexpr short NOTICE_INSERTED = 4, NOTICE_DELETED = 6, SCOPE_ALL = 3, LOCK_SHARED = 0;
constexpr int16_t LAST_NUMBER = 0x7FFF;
constexpr int16_t GLOSSARY_WINDOW = 8006, MODEL_WINDOW = 6910;
constexpr uint16_t FN_GLOSSARIES = 33545, FN_MODELS_A = 4944, FN_MODELS_B = 4945;
constexpr short ROW_TITLE = 36, ROW_DATE = 14, MODEL_ROW_TEXT = 36;
constexpr unsigned short DOMAIN_NAMES = 6986, GLOSS_TITLES = 4503, MODEL_TITLES = 4671;
constexpr size_t GLOSSARY_TITLE = GL::Off::GL_Intitule, MODEL_TITLE = MO::Off::MO_Intitule,
                 GLOSS_NUMBER = AG::Off::AGL_Num, MODEL_DOMAIN_AT = AM::Off::AM_Domaine;

struct OPENPARAMS {
    uint32_t position;
    int32_t modify;
};

// The exclusive lock of the row file and the shared lock of the file its
// rows name, released last first.
class PAIRLOCK {
public:
    PAIRLOCK(short rows, short named) : rows_(rows), named_(named)
    {
        FailCbErr(VX_LockFile(Base(), rows_, LOCK_EXCLUSIVE));
        rowsHeld_ = true;
        FailCbErr(VX_LockFile(Base(), named_, LOCK_SHARED));
        namedHeld_ = true;
    }
    ~PAIRLOCK() { Release(); }
    PAIRLOCK(const PAIRLOCK&) = delete;
    PAIRLOCK& operator=(const PAIRLOCK&) = delete;
    void Release() noexcept
    {
        if (rowsHeld_) VX_UnLockFile(Base(), rows_, LOCK_EXCLUSIVE);
        if (namedHeld_) VX_UnLockFile(Base(), named_, LOCK_SHARED);
        rowsHeld_ = namedHeld_ = false;
    }

private:
    short rows_, named_;
    bool rowsHeld_ = false, namedHeld_ = false;
};

ITEMWINDATA Data(HWND page)
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
    return data;
}

std::string ItemRef(HWND page)
{
    unsigned char item[A::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, Data(page).position, item));
    return reinterpret_cast<char*>(item + A::Off::AR_Ref);
}

void PutText(unsigned char* image, size_t at, size_t width, const std::string& text)
{
    std::memset(image + at, 0, width);
    std::memcpy(image + at, text.c_str(), strnlen(text.c_str(), width - 1));
}

bool SameRef(const unsigned char* image, const std::string& reference)
{
    return std::strncmp(reinterpret_cast<const char*>(image), reference.c_str(), A::Len::AR_Ref) == 0;
}

HWND CurrentList(HWND page)
{
    return DlgGetItem(page, GlossModelCurrentPage(page) == 0 ? GLOSS_LIST : MODEL_LIST);
}

std::string EntryText(HWND page)
{
    char text[4096] = {};
    DlgGetText(page, GLOSS_ENTRY, text);
    return text;
}

// The glossary of a glossary row at a position: false when the row names
// none.
bool ReadRowGlossary(uint32_t position, unsigned char* row, unsigned char* glossary)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAGL_NUM, position, row));
    std::memcpy(glossary + GL::Off::GL_No, row + AG::Off::GL_No, 4);
    return VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IGL_NO, glossary) == 0;
}

bool ReadRowModel(uint32_t position, unsigned char* row, unsigned char* model)
{
    Check(VX_SetRecordPos(Base(), INDEX_IAM_CODE, position, row));
    std::memcpy(model + MO::Off::MO_No, row + AM::Off::MO_No, 4);
    return VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IMO_NO, model) == 0;
}

// The item's glossary row with the highest number (false when none), read
// into `row`.
bool LastGlossRow(const std::string& reference, unsigned char* row)
{
    std::memset(row, 0, AG::IMAGE_SIZE);
    PutText(row, AG::Off::AR_Ref, AG::Len::AR_Ref, reference);
    Put<int16_t>(row, AG::Off::AGL_Num, LAST_NUMBER);
    Check(VX_Acces(Base(), MODE_LESSER, INDEX_IAGL_NUM, row));
    return !VX_GetFI(Base(), AG::FILE_NUMBER) && SameRef(row + AG::Off::AR_Ref, reference);
}

int16_t NextGlossNumber(const std::string& reference)
{
    unsigned char row[AG::IMAGE_SIZE] = {};
    return static_cast<int16_t>(LastGlossRow(reference, row) ? Get<int16_t>(row, AG::Off::AGL_Num) + 1 : 1);
}

// The item carries the glossary already: message 4411 with its title.
bool AlreadyCarried(const std::string& reference, int32_t glossary, const char* title)
{
    unsigned char key[AG::IMAGE_SIZE] = {};
    PutText(key, AG::Off::AR_Ref, AG::Len::AR_Ref, reference);
    Put<int32_t>(key, AG::Off::GL_No, glossary);
    if (VX_Acces(Base(), MODE_EXISTS, INDEX_IAGL_REF, key) != 0) return false;
    MsgShow(nullptr, 4411, ITEM_TABLE, title);
    return true;
}

void Announce(short file, short kind, uint32_t position)
{
    Check(VX_Notify(Base(), file, kind, 0, SCOPE_ALL, static_cast<int32_t>(position)));
}

int32_t FindOrCreateGlossary(HWND page)
{
    const std::string title = EntryText(page);
    unsigned char glossary[GL::IMAGE_SIZE] = {};
    PutText(glossary, GL::Off::GL_Intitule, GL::Len::GL_Intitule, title);
    if (VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IGL_INTITULE, glossary) == 0)
        return Get<int32_t>(glossary, GL::Off::GL_No);
    if (MsgShow(nullptr, 4418, ITEM_TABLE, title.c_str()) != IDYES) {
        DlgSelectAll(page, GLOSS_ENTRY);
        return 0;
    }
    std::memset(glossary, 0, sizeof glossary);
    PutText(glossary, GL::Off::GL_Intitule, GL::Len::GL_Intitule, title);
    Check(VX_Acces(Base(), MODE_INSERT, GL::FILE_NUMBER, glossary));
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), GL::FILE_NUMBER, &position));
    Announce(GL::FILE_NUMBER, NOTICE_INSERTED, position);
    // The glossary window is not part of this program yet: nothing opens.
    OPENPARAMS open{position, 1};
    WinOpen(GLOSSARY_WINDOW, GLOSSARY_WINDOW, reinterpret_cast<LPARAM>(&open), 4, UserPrefs.screenRequest);
    return Get<int32_t>(glossary, GL::Off::GL_No);
}

int32_t FindOrCreateModel(HWND page)
{
    const std::string title = EntryText(page);
    unsigned char model[MO::IMAGE_SIZE] = {};
    PutText(model, MO::Off::MO_Intitule, MO::Len::MO_Intitule, title);
    if (VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IMO_INTITULE, model) == 0)
        return Get<int32_t>(model, MO::Off::MO_No);
    if (MsgShow(nullptr, 4456, ITEM_TABLE, title.c_str()) != IDYES) return 0;
    std::memset(model, 0, sizeof model);
    PutText(model, MO::Off::MO_Intitule, MO::Len::MO_Intitule, title);
    Check(VX_Acces(Base(), MODE_INSERT, MO::FILE_NUMBER, model));
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), MO::FILE_NUMBER, &position));
    Announce(MO::FILE_NUMBER, NOTICE_INSERTED, position);
    // The model card is not part of this program yet: nothing opens.
    return Get<int32_t>(model, MO::Off::MO_No);
}

void ArticleGlossEntryOk(HWND page)
{
    if (GetFocus() != DlgGetItem(page, GLOSS_ENTRY)) return;
    PAIRLOCK lock(AG::FILE_NUMBER, GL::FILE_NUMBER);
    if (EntryText(page).empty()) return;
    const int32_t glossary = FindOrCreateGlossary(page);
    if (!glossary) return;
    const std::string reference = ItemRef(page);
    if (AlreadyCarried(reference, glossary, EntryText(page).c_str())) Fail(1, 1);
    HWND list = DlgGetItem(page, GLOSS_LIST);
    uint32_t selected = 0;
    int16_t number = 0;
    if (ListGetFirstSelected(list, &selected) < 0 || !selected) {
        number = NextGlossNumber(reference);
    } else {
        unsigned char row[AG::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAGL_NUM, selected, row));
        number = Get<int16_t>(row, AG::Off::AGL_Num);
        // The rows from the selected one on move one place up, last first.
        bool found = LastGlossRow(reference, row);
        while (found && Get<int16_t>(row, AG::Off::AGL_Num) >= number) {
            Put<int16_t>(row, AG::Off::AGL_Num,
                         static_cast<int16_t>(Get<int16_t>(row, AG::Off::AGL_Num) + 1));
            Check(ModifyArtGloss(row));
            Check(VX_Acces(Base(), MODE_LESSER, INDEX_IAGL_NUM, row));
            found = !VX_GetFI(Base(), AG::FILE_NUMBER) && SameRef(row + AG::Off::AR_Ref, reference);
        }
    }
    unsigned char row[AG::IMAGE_SIZE] = {};
    PutText(row, AG::Off::AR_Ref, AG::Len::AR_Ref, reference);
    Put<int32_t>(row, AG::Off::GL_No, glossary);
    Put<int16_t>(row, AG::Off::AGL_Num, number);
    Check(InsertArtGloss(row));
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), AG::FILE_NUMBER, &position));
    ListAddRecord(list, position, TRUE);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
    DlgSetText(page, GLOSS_ENTRY, "");
    PageCmdEnable(page, 153, FALSE);
}

// The item's other model rows of the domain go: an item keeps one model
// per domain.
void RemoveDomainModels(const std::string& reference, int16_t domain, uint32_t kept)
{
    unsigned char row[AM::IMAGE_SIZE] = {};
    PutText(row, AM::Off::AR_Ref, AM::Len::AR_Ref, reference);
    Put<int16_t>(row, AM::Off::AM_Domaine, domain);
    Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAM_CODE, row));
    while (!VX_GetFI(Base(), AM::FILE_NUMBER) && SameRef(row + AM::Off::AR_Ref, reference) &&
           Get<int16_t>(row, AM::Off::AM_Domaine) == domain) {
        uint32_t position = 0;
        Check(VX_GetRecordPos(Base(), AM::FILE_NUMBER, &position));
        if (position != kept) Check(DeleteArtModele(row));
        Check(VX_Acces(Base(), MODE_NEXT, INDEX_IAM_CODE, row));
    }
}

void ArticleModelEntryOk(HWND page)
{
    const HWND focus = GetFocus();
    if (!ComplementsWritable(page) ||
        (focus != DlgGetItem(page, GLOSS_ENTRY) && focus != DlgGetItem(page, MODEL_DOMAIN)))
        return;
    PAIRLOCK lock(AM::FILE_NUMBER, MO::FILE_NUMBER);
    uint32_t selected = 0;
    if (ListGetFirstSelected(DlgGetItem(page, MODEL_LIST), &selected) < 0) selected = 0;
    if (EntryText(page).empty()) return;
    const int32_t model = FindOrCreateModel(page);
    if (!model) return;
    const std::string reference = ItemRef(page);
    const int16_t domain = static_cast<int16_t>(PopGetCur(DlgGetItem(page, MODEL_DOMAIN)));
    unsigned char key[AM::IMAGE_SIZE] = {};
    PutText(key, AM::Off::AR_Ref, AM::Len::AR_Ref, reference);
    Put<int32_t>(key, AM::Off::MO_No, model);
    Put<int16_t>(key, AM::Off::AM_Domaine, domain < 0 ? 0 : domain);
    unsigned char probe[AM::IMAGE_SIZE] = {};
    std::memcpy(probe, key, sizeof key);
    if (VX_Acces(Base(), MODE_EXISTS, INDEX_IAM_MODELE, probe) == 0 && !selected) return;
    RemoveDomainModels(reference, Get<int16_t>(key, AM::Off::AM_Domaine), selected);
    if (!selected) {
        Check(InsertArtModele(key));
    } else {
        unsigned char row[AM::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IAM_CODE, selected, row));
        std::memcpy(row, key, sizeof key);
        Check(ModifyArtModele(row));
    }
    lock.Release();
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), AM::FILE_NUMBER, &position));
    Announce(AM::FILE_NUMBER, NOTICE_INSERTED, position);
}

// One dropped glossary (1339): false stops the walk.
short InsertDroppedGlossary(HWND page, uint32_t dropped)
{
    unsigned char glossary[GL::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IGL_DOMAINE, dropped, glossary));
    if (Get<int16_t>(glossary, GL::Off::GL_Domaine) != 0) return 1;
    const std::string reference = ItemRef(page);
    if (AlreadyCarried(reference, Get<int32_t>(glossary, GL::Off::GL_No),
                       reinterpret_cast<char*>(glossary + GL::Off::GL_Intitule)))
        return 1;
    unsigned char row[AG::IMAGE_SIZE] = {};
    PutText(row, AG::Off::AR_Ref, AG::Len::AR_Ref, reference);
    std::memcpy(row + AG::Off::GL_No, glossary + GL::Off::GL_No, 4);
    Put<int16_t>(row, AG::Off::AGL_Num, NextGlossNumber(reference));
    Check(InsertArtGloss(row));
    uint32_t position = 0;
    Check(VX_GetRecordPos(Base(), AG::FILE_NUMBER, &position));
    ListAddRecord(DlgGetItem(page, GLOSS_LIST), position, FALSE);
    return 0;
}

short InsertDroppedModel(HWND page, uint32_t dropped)
{
    unsigned char model[MO::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IMO_NO, dropped, model));
    const std::string reference = ItemRef(page);
    unsigned char row[AM::IMAGE_SIZE] = {};
    PutText(row, AM::Off::AR_Ref, AM::Len::AR_Ref, reference);
    std::memcpy(row + AM::Off::MO_No, model + MO::Off::MO_No, 4);
    const long domain = PopGetCur(DlgGetItem(page, MODEL_DOMAIN));
    Put<int16_t>(row, AM::Off::AM_Domaine, static_cast<int16_t>(domain < 0 ? 0 : domain));
    RemoveDomainModels(reference, Get<int16_t>(row, AM::Off::AM_Domaine), 0);
    Check(InsertArtModele(row));
    return 0;
}

void DropOnGlossModelList(HWND page, HWND source)
{
    const bool glossaries = GlossModelCurrentPage(page) == 0;
    PAIRLOCK lock(glossaries ? AG::FILE_NUMBER : AM::FILE_NUMBER,
                  glossaries ? GL::FILE_NUMBER : MO::FILE_NUMBER);
    const int16_t id = glossaries ? GLOSS_LIST : MODEL_LIST;
    const short walked = ListForEachSelected(source, page, id, LREQ_INSERTDROPPED, nullptr);
    HWND list = DlgGetItem(page, id);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
    GlossModelUpdateCommands(page);
    lock.Release();
    if (Failed(walked)) Fail(walked, walked);
    if (!glossaries) {
        uint32_t position = 0;
        Check(VX_GetRecordPos(Base(), AM::FILE_NUMBER, &position));
        Announce(AM::FILE_NUMBER, NOTICE_INSERTED, position);
    }
}

// One selected row of a deletion walk (1338).
short DeleteRow(HWND page, LISTEACHNOTE& note)
{
    const bool glossaries = GlossModelCurrentPage(page) == 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        unsigned char row[GL::IMAGE_SIZE] = {}, named[GL::IMAGE_SIZE] = {};
        if (UserPrefs.deleteConfirmation == 1) {
            const bool found =
                glossaries ? ReadRowGlossary(note.record, row, named) : ReadRowModel(note.record, row, named);
            if (!found) return;
            const char* title = reinterpret_cast<char*>(named + (glossaries ? GLOSSARY_TITLE : MODEL_TITLE));
            const int answer = MsgShow(nullptr, 2043, 2037, title);
            if (answer == IDCANCEL) note.stop = 1;
            if (answer != IDYES) return;
        }
        Check(VX_SetRecordPos(Base(), glossaries ? INDEX_IAGL_NUM : INDEX_IAM_CODE, note.record, row));
        Check(glossaries ? DeleteArtGloss(row) : DeleteArtModele(row));
        ListRemoveRow(CurrentList(page), note.row, FALSE);
        note.removed = 1;
        Announce(glossaries ? AG::FILE_NUMBER : AM::FILE_NUMBER, NOTICE_DELETED,
                 glossaries ? note.record : 0);
    });
    if (!fail.GetErreur()) return 0;
    note.removed = 0;
    note.stop = 1;
    return fail.GetErreur();
}

// The first or last row of the item in a list.
short ReadEnd(HWND page, bool glossaries, const LISTREQ_READ& read)
{
    short answer = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        const std::string reference = ItemRef(page);
        unsigned char row[AG::IMAGE_SIZE > AM::IMAGE_SIZE ? AG::IMAGE_SIZE : AM::IMAGE_SIZE] = {};
        PutText(row, 0, A::Len::AR_Ref, reference);
        const bool last = read.mode == 6;
        if (last) Put<int16_t>(row, glossaries ? GLOSS_NUMBER : MODEL_DOMAIN_AT, LAST_NUMBER);
        Check(VX_Acces(Base(), last ? MODE_LESSER_OR_EQUAL : MODE_EQUAL_OR_GREATER,
                       glossaries ? INDEX_IAGL_NUM : INDEX_IAM_CODE, row));
        answer = VX_GetFI(Base(), glossaries ? AG::FILE_NUMBER : AM::FILE_NUMBER) || !SameRef(row, reference)
                     ? 1
                     : 0;
    });
    ShowItemPageFailure(fail);
    return fail.GetErreur() ? fail.GetErreur() : answer;
}

void DrawText(const LISTREQ_DRAWCELL& cell, const char* text)
{
    RECT r = cell.rect;
    DrawBitmapText(nullptr, cell.dc, &r, 0, 0, text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

LRESULT CommonRequest(HWND page, bool glossaries, void* request)
{
    const int16_t id = glossaries ? GLOSS_LIST : MODEL_LIST;
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        if (glossaries) OpenSelectedGlossary(page, UserPrefs.sixthOption == 0 ? 1 : 0);
        ShowSelectedGlossModel(page);
        return 0;
    case LREQ_DROPPED:
        ShowItemPageWork([&] { DropOnGlossModelList(page, static_cast<LISTREQ_DROPPED*>(request)->source); });
        return 0;
    case LREQ_KEYUP:
        if (ListKeyUpMovesRow(static_cast<LISTREQ_ROW*>(request)->row)) ShowSelectedGlossModel(page);
        return 0;
    case LREQ_READEND:
        return ReadEnd(page, glossaries, *static_cast<LISTREQ_READ*>(request));
    case LREQ_DRAWHEAD: {
        auto& head = *static_cast<LISTREQ_DRAWHEAD*>(request);
        RECT r = head.rect;
        DrawIndString(nullptr, head.dc, &r, glossaries ? GLOSS_TITLES : MODEL_TITLES,
                      static_cast<unsigned short>(head.column + 1), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return 1;
    }
    case LREQ_CANDROP: {
        const auto& drop = *static_cast<LISTREQ_CANDROP*>(request);
        return drop.base == Base() && drop.file == (glossaries ? GL::FILE_NUMBER : MO::FILE_NUMBER) &&
               IsWindowEnabled(DlgGetItem(page, GLOSS_ENTRY));
    }
    case LREQ_EACHROW:
        return DeleteRow(page, *static_cast<LISTEACHNOTE*>(request));
    case LREQ_INSERTDROPPED: {
        auto& note = *static_cast<LISTEACHNOTE*>(request);
        GXCore::FAILINFO fail;
        short answer = 0;
        GXCore::Boundary(fail, [&] {
            answer =
                glossaries ? InsertDroppedGlossary(page, note.record) : InsertDroppedModel(page, note.record);
        });
        if (fail.GetErreur() || answer) note.stop = 1;
        return fail.GetErreur() ? fail.GetMsg() : 0;
    }
    default:
        return ListDefSourceProc(page, id, request);
    }
}

void DescribeList(HWND page, bool glossaries)
{
    const int16_t id = glossaries ? GLOSS_LIST : MODEL_LIST;
    HWND list = DlgGetItem(page, id);
    FailNull(list);
    LISTDESC d{};
    FailCbErr(ListGetDesc(list, &d));
    d.base = Base();
    d.file = glossaries ? AG::FILE_NUMBER : AM::FILE_NUMBER;
    d.index = glossaries ? INDEX_IAGL_NUM : INDEX_IAM_CODE;
    d.columnsId = id;
    d.rowDataSize = glossaries ? ROW_TITLE + 2 * ROW_DATE : 2 * MODEL_ROW_TEXT;
    d.rowCount = -2;
    d.vScrollId[1] = glossaries ? GLOSS_PANE : 0;
    d.rowHeight = static_cast<int16_t>(HIWORD(GetDialogBaseUnits()));
    d.headerHeight = ListCalcHeaderHeight(list);
    FailCbErr(ListLoadColumns(list, id));
    FailCbErr(ListSetDesc(list, &d, FALSE));
    ListFitHeightToRows(list, 0, 0);
    ListClearSelection(list, FALSE);
    ListInvalidate(list);
}

void GlossModelShowPage(HWND page)
{
    const bool models = GlossModelCurrentPage(page) == 1;
    const bool editable = ComplementsWritable(page);
    for (int16_t id : {GLOSS_BAND, GLOSS_LIST, GLOSS_PANE}) DlgShowItem(page, id, !models);
    DlgShowItem(page, MODEL_LIST, models);
    EnableWindow(DlgGetItem(page, GLOSS_ENTRY), editable);
    EnableWindow(DlgGetItem(page, GLOSS_DROP), editable);
    HWND domain = DlgGetItem(page, MODEL_DOMAIN);
    EnableWindow(domain, models && editable);
    if (!models) PopSetCur(domain, 0);
    POPSOURCE source{Base(), models ? MO::FILE_NUMBER : GL::FILE_NUMBER,
                     models ? INDEX_IMO_INTITULE : INDEX_IGL_DOMAINE, 0};
    FailCbErr(PopSetRecordSource(DlgGetItem(page, GLOSS_DROP), &source));
    PopSetListWidth(DlgGetItem(page, GLOSS_DROP), static_cast<int16_t>(30 * LOWORD(GetDialogBaseUnits())));
}

} // namespace

bool ComplementsWritable(HWND page) noexcept
{
    ITEMWINDATA data{};
    return ItemWinData(page, &data) && data.lock && ProtCanWrite(FN_COMPLEMENTS);
}

int GlossModelCurrentPage(HWND page) noexcept
{
    return TabGetSelectedPage(DlgGetItem(page, GLOSS_TABS)) == TAB_MODELS ? 1 : 0;
}

void GlossModelListSetup(HWND page) noexcept
{
    if (ShowItemPageWork([&] {
            GlossModelShowPage(page);
            DescribeList(page, GlossModelCurrentPage(page) == 0);
        })) {
        ShowSelectedGlossModel(page);
        return;
    }
    WinClose(page);
}

short ShowSelectedGlossModel(HWND page) noexcept
{
    const bool glossaries = GlossModelCurrentPage(page) == 0;
    GXCore::FAILINFO fail;
    short answer = 0;
    GXCore::Boundary(fail, [&] {
        uint32_t position = 0;
        if (ListGetFirstSelected(CurrentList(page), &position) < 0 || !position) {
            DlgSetText(page, GLOSS_ENTRY, "");
            if (!glossaries) PopSetCur(DlgGetItem(page, MODEL_DOMAIN), 0);
        } else {
            unsigned char row[GL::IMAGE_SIZE] = {}, named[GL::IMAGE_SIZE] = {};
            const bool found =
                glossaries ? ReadRowGlossary(position, row, named) : ReadRowModel(position, row, named);
            if (!found) {
                answer = 1;
                return;
            }
            DlgSetText(page, GLOSS_ENTRY,
                       reinterpret_cast<char*>(named + (glossaries ? GLOSSARY_TITLE : MODEL_TITLE)));
            if (!glossaries)
                PopSetCur(DlgGetItem(page, MODEL_DOMAIN), Get<int16_t>(row, AM::Off::AM_Domaine));
        }
        GlossModelUpdateCommands(page);
    });
    if (!fail.GetErreur()) return answer;
    ShowItemPageFailure(fail);
    return 1;
}

void GlossModelUpdateCommands(HWND page) noexcept
{
    const bool selected = ListCountSelected(CurrentList(page)) > 0;
    ITEMWINDATA data{};
    ItemWinData(page, &data);
    const bool open = GlossModelCurrentPage(page) == 1 ? ProtCanRead(FN_MODELS_A) || ProtCanRead(FN_MODELS_B)
                                                       : ProtCanRead(FN_GLOSSARIES);
    PageCmdEnable(page, 153, selected && ProtCanDelete(FN_COMPLEMENTS) && data.lock);
    PageCmdEnable(page, 151, selected && open);
    PageCmdEnable(page, 152, selected && open);
}

void OpenSelectedGlossary(HWND page, int modify) noexcept
{
    if (!ShowItemPageWork([&] {
            uint32_t position = 0;
            if (ListGetFirstSelected(DlgGetItem(page, GLOSS_LIST), &position) < 0 || !position) return;
            unsigned char row[AG::IMAGE_SIZE] = {}, glossary[GL::IMAGE_SIZE] = {};
            if (!ReadRowGlossary(position, row, glossary)) return;
            uint32_t at = 0;
            Check(VX_GetRecordPos(Base(), GL::FILE_NUMBER, &at));
            // The glossary window is not part of this program yet: nothing opens.
            OPENPARAMS open{at, modify};
            WinOpen(GLOSSARY_WINDOW, GLOSSARY_WINDOW, reinterpret_cast<LPARAM>(&open), 4,
                    UserPrefs.screenRequest);
        }))
        WinClose(page);
}

void GlossModelEntryOk(HWND page) noexcept
{
    const bool ok = ShowItemPageWork([&] {
        if (GlossModelCurrentPage(page) == 1)
            ArticleModelEntryOk(page);
        else
            ArticleGlossEntryOk(page);
    });
    if (!ok) DlgSetText(page, GLOSS_ENTRY, "");
}

void DeleteSelectedGlossModelRows(HWND page) noexcept
{
    const bool glossaries = GlossModelCurrentPage(page) == 0;
    const short file = glossaries ? AG::FILE_NUMBER : AM::FILE_NUMBER;
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        FailCbErr(VX_LockFile(Base(), file, LOCK_EXCLUSIVE));
        locked = true;
        const short walked = ListForEachSelected(CurrentList(page), page,
                                                 glossaries ? GLOSS_LIST : MODEL_LIST, LREQ_EACHROW, nullptr);
        VX_UnLockFile(Base(), file, LOCK_EXCLUSIVE);
        locked = false;
        if (Failed(walked)) Fail(walked, walked);
        if (glossaries)
            ListClearSelection(CurrentList(page), TRUE);
        else
            Announce(file, NOTICE_DELETED, 0);
        GlossModelUpdateCommands(page);
    });
    if (locked) VX_UnLockFile(Base(), file, LOCK_EXCLUSIVE);
    ShowItemPageFailure(fail);
}

LRESULT ArticleGlossListRequest(HWND page, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_DRAWCELL: {
        const auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        const char* row = static_cast<const char*>(cell.data);
        if (!row) return 1;
        const int column = cell.column;
        DrawText(cell, column == 0   ? row
                       : column == 1 ? row + ROW_TITLE
                       : column == 2 ? row + ROW_TITLE + ROW_DATE
                                     : "");
        return 1;
    }
    case LREQ_ROWDATA: {
        auto& fill = *static_cast<LISTREQ_ROWDATA*>(request);
        return GXCore::Boundary([&] {
            unsigned char row[AG::IMAGE_SIZE] = {}, glossary[GL::IMAGE_SIZE] = {};
            if (!ReadRowGlossary(fill.pos, row, glossary)) return;
            char* out = static_cast<char*>(fill.data);
            std::memcpy(out, glossary + GL::Off::GL_Intitule, ROW_TITLE - 1);
            DateToText(Get<uint16_t>(glossary, GL::Off::GL_PeriodeDeb), out + ROW_TITLE);
            DateToText(Get<uint16_t>(glossary, GL::Off::GL_PeriodeFin), out + ROW_TITLE + ROW_DATE);
        });
    }
    default:
        return CommonRequest(page, true, request);
    }
}

LRESULT ArticleModelListRequest(HWND page, void* request)
{
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_ACTIVATE:
        // The model window is not part of this program yet: the row only
        // shows in the entry.
        ShowSelectedGlossModel(page);
        return 0;
    case LREQ_DRAWCELL: {
        const auto& cell = *static_cast<LISTREQ_DRAWCELL*>(request);
        const char* row = static_cast<const char*>(cell.data);
        if (row) DrawText(cell, cell.column == 0 ? row : cell.column == 1 ? row + MODEL_ROW_TEXT : "");
        return 1;
    }
    case LREQ_ROWDATA: {
        auto& fill = *static_cast<LISTREQ_ROWDATA*>(request);
        return GXCore::Boundary([&] {
            unsigned char row[AM::IMAGE_SIZE] = {}, model[MO::IMAGE_SIZE] = {};
            char* out = static_cast<char*>(fill.data);
            if (ReadRowModel(fill.pos, row, model))
                std::memcpy(out, model + MO::Off::MO_Intitule, MODEL_ROW_TEXT - 1);
            char domain[kResTextSize] = {};
            ResGetIndString(nullptr, DOMAIN_NAMES,
                            static_cast<unsigned short>(Get<int16_t>(row, AM::Off::AM_Domaine) + 1), domain);
            std::memcpy(out + MODEL_ROW_TEXT, domain, strnlen(domain, MODEL_ROW_TEXT - 1));
        });
    }
    default:
        return CommonRequest(page, false, request);
    }
}

LRESULT GlossModelPopRequest(HWND page, LPARAM request)
{
    if (!request) return 0;
    const bool models = GlossModelCurrentPage(page) == 1;
    if (!models) return GlossairePopProc(page, GLOSS_DROP, reinterpret_cast<void*>(request));
    const int16_t code = *reinterpret_cast<const int16_t*>(request);
    if (code != POPN_ROWTEXT && code != POPN_ROWCHOSEN) return PopDefCallback(page, GLOSS_DROP, request);
    auto& row = *reinterpret_cast<POPREQROW*>(request);
    unsigned char image[GL::IMAGE_SIZE] = {};
    if (VX_SetRecordPos(Base(), INDEX_IMO_INTITULE, row.position, image)) return 1;
    const char* title = reinterpret_cast<char*>(image + (MODEL_TITLE));
    if (code == POPN_ROWTEXT) {
        lstrcpynA(row.text, title, sizeof row.text);
        return 0;
    }
    DlgSetText(page, GLOSS_ENTRY, title);
    DlgSetModified(page, GLOSS_ENTRY, 1);
    DlgSelectAll(page, GLOSS_ENTRY);
    return 0;
}

LRESULT GlossModelEntryDrop(HWND page, void* request)
{
    const bool models = GlossModelCurrentPage(page) == 1;
    const short file = models ? MO::FILE_NUMBER : GL::FILE_NUMBER;
    switch (*static_cast<int16_t*>(request)) {
    case LREQ_CANDROP: {
        const auto& drop = *static_cast<LISTREQ_CANDROP*>(request);
        return drop.base == Base() && drop.file == file;
    }
    case LREQ_DROPPED: {
        HWND source = static_cast<LISTREQ_DROPPED*>(request)->source;
        uint32_t position = 0;
        if (ListGetFirstSelected(source, &position) < 0 || !position) return 0;
        return ShowItemPageWork([&] {
            unsigned char image[GL::IMAGE_SIZE] = {};
            Check(VX_SetRecordPos(Base(), models ? INDEX_IMO_NO : INDEX_IGL_NO, position, image));
            DlgSetText(page, GLOSS_ENTRY,
                       reinterpret_cast<char*>(image + (models ? MODEL_TITLE : GLOSSARY_TITLE)));
            DlgSelectAll(page, GLOSS_ENTRY);
            DlgSetModified(page, GLOSS_ENTRY, 1);
            WinActivate(page);
        });
    }
    default:
        return 0;
    }
}
