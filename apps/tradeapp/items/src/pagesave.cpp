// The item pages beside the card store their own fields of the item when
// they may close: the item is read again under the item file's lock, so
// that only the page's fields change, rewritten once and announced. Also
// their common title and the depot and glossary pickers.
#include "tradeitems/pagesave.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cial/f_article.h"
#include "cial/f_depot.h"
#include "cial/f_glossaire.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/restext.h"
#include "gxtk/controls/pop.h"
#include "gxtk/messages.h"
#include "gxtk/window/dlgctrl.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/amountctrls.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"

using namespace ItemStore;
using A = CIAL::CFARTICLE;

namespace {

constexpr short MODE_EXACT = 1, MODE_LESSER = 9, MODE_EQUAL_OR_GREATER = 12, FIRST_ENTRY = 5;
constexpr short INDEX_IAR_RACC = 24, INDEX_IGL_DOMAINE = 81, INDEX_IDE_INTITULE = 91;
constexpr short FILE_GLOSSAIRE = 27;
constexpr short NOTICE_MODIFIED = 5, SCOPE_ALL_STATIONS = 3;
constexpr short SILENT = 1;
constexpr unsigned short TITLE = 4501;
constexpr int16_t SHORTCUT = 4511, SUBSTITUTE = 4599, TRACKING = 4597, FRAIS_NAME = 4602, FRAIS_VALUES = 4604,
                  LAST_PRICE = 4628, STANDARD_COST = 4651, GLOSSARY_ENTRY = 4561;

std::string Text(HWND page, int16_t id)
{
    char text[4096] = {};
    DlgGetText(page, id, text);
    return text;
}

void PutText(unsigned char* record, size_t at, size_t width, const std::string& text)
{
    std::memset(record + at, 0, width);
    std::memcpy(record + at, text.c_str(), std::min(text.size(), width - 1));
}

int16_t Check16(HWND page, int16_t id)
{
    return static_cast<int16_t>(DlgGetValue(page, id) ? 1 : 0);
}

void ReadItem(const ITEMWINDATA& data, unsigned char* item)
{
    std::memset(item, 0, A::IMAGE_SIZE);
    Check(VX_SetRecordPos(Base(), INDEX_IAR_REF, data.position, item));
}

void ShowFailure(const GXCore::FAILINFO& fail)
{
    if (fail.GetErreur() != SILENT && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
}

// Rewrites the item and announces it to every station; the page's marks
// are cleared once stored.
void StoreItem(HWND page, const ITEMWINDATA& data, unsigned char* item)
{
    uint16_t counter = 0;
    Check(ModifyArticle(item, &counter));
    Check(VX_Notify(Base(), FILE_ARTICLE, NOTICE_MODIFIED, static_cast<short>(counter), SCOPE_ALL_STATIONS,
                    static_cast<int32_t>(data.position)));
    DlgSetModified(page, 0, 0);
}

template <class WORK> short SavePage(HWND page, WORK&& work)
{
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
        // The item file held exclusively from the read to the rewrite.
        FILELOCK lock;
        Check(lock.Code());
        unsigned char item[A::IMAGE_SIZE] = {};
        work(data, item);
        StoreItem(page, data, item);
    });
    if (!fail.GetErreur()) return 0;
    ShowFailure(fail);
    return 1;
}

// A text of a record into a request's text buffer.
void CopyText(char* out, size_t size, const unsigned char* text, size_t width)
{
    const size_t n = std::min(strnlen(reinterpret_cast<const char*>(text), width), size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

bool Startswith(const char* text, const std::string& prefix)
{
    return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

} // namespace

void SetItemWindowTitle(HWND page) noexcept
{
    GXCore::Boundary([&] {
        ITEMWINDATA data{};
        if (!ItemWinData(page, &data) || !data.position) return;
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(data, item);
        char title[kResTextSize] = {};
        ResGetString(TITLE, title);
        const std::string text = std::string(title) + reinterpret_cast<char*>(item + A::Off::AR_Ref) + " " +
                                 reinterpret_cast<char*>(item + A::Off::AR_Design);
        SetWindowTextA(page, text.c_str());
    });
}

short CheckArticleShortcut(HWND page) noexcept
{
    const std::string shortcut = Text(page, SHORTCUT);
    if (shortcut.empty()) return 1;
    GXCore::FAILINFO fail;
    short accepted = 0;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
        unsigned char item[A::IMAGE_SIZE] = {};
        if (data.position) {
            Check(VX_SetRecordPos(Base(), INDEX_IAR_RACC, data.position, item));
            if (shortcut == reinterpret_cast<char*>(item + A::Off::AR_Raccourci)) {
                accepted = 1;
                return;
            }
        }
        unsigned char key[A::IMAGE_SIZE] = {};
        PutText(key, A::Off::AR_Raccourci, A::Len::AR_Raccourci, shortcut);
        const short found = VX_Acces(Base(), MODE_EXACT, INDEX_IAR_RACC, key);
        Check(found);
        if (found == 0) {
            MsgShow(nullptr, 4410, ITEM_TABLE, shortcut.c_str());
            DlgSelectAll(page, SHORTCUT);
            return;
        }
        accepted = 1;
    });
    ShowFailure(fail);
    return accepted;
}

short SaveItemLogisticsPage(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data) || !data.lock || !data.position || !DlgIsModified(page, 0)) return 0;
    return SavePage(page, [&](const ITEMWINDATA& d, unsigned char* item) {
        if (!CheckArticleShortcut(page)) Fail(SILENT, SILENT);
        ReadItem(d, item);
        Put<int16_t>(item, A::Off::AR_Garantie, DlgGetInt(page, 4516));
        PutText(item, A::Off::AR_Raccourci, A::Len::AR_Raccourci, Text(page, SHORTCUT));
        Put<int16_t>(item, A::Off::AR_Escompte, Check16(page, 4522));
        Put<int16_t>(item, A::Off::AR_NotImp, Check16(page, 4523));
        Put<int16_t>(item, A::Off::AR_Sommeil, Check16(page, 4525));
        Put<int16_t>(item, A::Off::AR_UnitePoids, static_cast<int16_t>(PopGetCur(DlgGetItem(page, 4504))));
        Put<double>(item, A::Off::AR_PoidsNet, DlgGetReal(page, 4506, 4));
        Put<double>(item, A::Off::AR_PoidsBrut, DlgGetReal(page, 4508, 4));
        Put<int16_t>(item, A::Off::AR_Delai, DlgGetInt(page, 4513));
        Put<int16_t>(item, A::Off::AR_Publie, Check16(page, 4535));
        Put<int16_t>(item, A::Off::AR_HorsStat, Check16(page, 4524));
        Put<int16_t>(item, A::Off::AR_VteDebit, Check16(page, 4519));
        Put<int16_t>(item, A::Off::AR_Contremarque, Check16(page, 4518));
        Put<int16_t>(item, A::Off::AR_FactPoids, Check16(page, 4520));
        Put<int16_t>(item, A::Off::AR_FactForfait, Check16(page, 4521));
    });
}

short CheckSubstituteRef(HWND page) noexcept
{
    const std::string substitute = Text(page, SUBSTITUTE);
    if (substitute.empty()) return 1;
    GXCore::FAILINFO fail;
    short accepted = 0;
    GXCore::Boundary(fail, [&] {
        ITEMWINDATA data{};
        if (!ItemWinData(page, &data)) Fail(NO_CONTEXT, NO_CONTEXT);
        unsigned char item[A::IMAGE_SIZE] = {};
        ReadItem(data, item);
        const char* own = reinterpret_cast<char*>(item + A::Off::AR_Ref);
        short refusal = 0;
        const char* argument = substitute.c_str();
        if (substitute == own) {
            refusal = 4417;
            argument = own;
        } else {
            unsigned char other[A::IMAGE_SIZE] = {};
            PutText(other, A::Off::AR_Ref, A::Len::AR_Ref, substitute);
            Check(VX_Acces(Base(), MODE_EQUAL_OR_GREATER, INDEX_IAR_REF, other));
            if (VX_GetFI(Base(), FILE_ARTICLE) ||
                substitute != reinterpret_cast<char*>(other + A::Off::AR_Ref))
                refusal = 4415;
            else if (Get<int16_t>(other, A::Off::AR_Gamme1) != 0)
                refusal = 4450;
        }
        if (refusal) {
            MsgShow(nullptr, refusal, ITEM_TABLE, argument);
            SetFocus(DlgGetItem(page, SUBSTITUTE));
            return;
        }
        accepted = 1;
    });
    ShowFailure(fail);
    return accepted;
}

short SaveItemStockPage(HWND page) noexcept
{
    ITEMWINDATA data{};
    if (!ItemWinData(page, &data) || !data.lock || !data.position) return 0;
    bool modified = false;
    for (int16_t id : {SUBSTITUTE, TRACKING, FRAIS_NAME, FRAIS_VALUES, LAST_PRICE, STANDARD_COST})
        modified = modified || DlgIsModified(page, id);
    if (!modified) return 0;
    return SavePage(page, [&](const ITEMWINDATA& d, unsigned char* item) {
        if (!CheckSubstituteRef(page)) Fail(SILENT, SILENT);
        ReadItem(d, item);
        PutText(item, A::Off::AR_Substitut, A::Len::AR_Substitut, Text(page, SUBSTITUTE));
        Put<int16_t>(item, A::Off::AR_SuiviStock,
                     static_cast<int16_t>(PopGetCur(DlgGetItem(page, TRACKING))));
        // The prices of an item with ranges are kept per enumeration pair.
        if (Get<int16_t>(item, A::Off::AR_Gamme1) == 0) {
            Put<double>(item, A::Off::AR_PUNet, GetCtrlAmountDevise(page, LAST_PRICE));
            Put<double>(item, A::Off::AR_CoutStd, GetCtrlAmountDeviseRound(page, STANDARD_COST));
        }
        std::memcpy(item + A::Off::AR_Frais, d.fraisSlots, sizeof d.fraisSlots);
    });
}

LRESULT DepotPopProc(HWND page, int16_t control, void* request) noexcept
{
    auto* row = static_cast<POPREQROW*>(request);
    if (!row || row->code != POPN_ROWTEXT)
        return PopDefCallback(page, static_cast<WPARAM>(control), reinterpret_cast<LPARAM>(request));
    row->text[0] = 0;
    if (!row->position) return 0;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        using D = CIAL::CFDEPOT;
        unsigned char depot[D::IMAGE_SIZE] = {};
        Check(VX_SetRecordPos(Base(), INDEX_IDE_INTITULE, row->position, depot));
        CopyText(row->text, sizeof row->text, depot + D::Off::DE_Intitule, D::Len::DE_Intitule);
    });
    if (!fail.GetErreur()) return 0;
    ShowFailure(fail);
    return 1;
}

LRESULT GlossairePopProc(HWND page, int16_t control, void* request) noexcept
{
    using G = CIAL::CFGLOSSAIRE;
    const int16_t code = request ? *static_cast<const int16_t*>(request) : 0;
    if (code != POPN_ROWCHOSEN && code != POPN_ROWTEXT && code != POPN_POSITION)
        return PopDefCallback(page, static_cast<WPARAM>(control), reinterpret_cast<LPARAM>(request));
    GXCore::FAILINFO fail;
    LRESULT answer = 0;
    GXCore::Boundary(fail, [&] {
        unsigned char entry[G::IMAGE_SIZE] = {};
        const short base = Base();
        if (code == POPN_ROWCHOSEN) {
            const auto* row = static_cast<const POPREQROW*>(request);
            if (!row->position) return;
            Check(VX_SetRecordPos(base, INDEX_IGL_DOMAINE, row->position, entry));
            DlgSetText(page, GLOSSARY_ENTRY, reinterpret_cast<char*>(entry + G::Off::GL_Intitule));
            DlgSelectAll(page, GLOSSARY_ENTRY);
            DlgSetModified(page, GLOSSARY_ENTRY, 1);
        } else if (code == POPN_ROWTEXT) {
            auto* row = static_cast<POPREQROW*>(request);
            Check(VX_SetRecordPos(base, INDEX_IGL_DOMAINE, row->position, entry));
            CopyText(row->text, sizeof row->text, entry + G::Off::GL_Intitule, G::Len::GL_Intitule);
        } else {
            const auto* position = static_cast<const POPREQPOSITION*>(request);
            std::string typed = Text(page, GLOSSARY_ENTRY);
            typed.resize(std::min<size_t>(typed.size(), G::Len::GL_Intitule - 1));
            std::string key = typed;
            short mode = MODE_EQUAL_OR_GREATER;
            if (position->mode != FIRST_ENTRY) {
                mode = MODE_LESSER;
                if (!key.empty())
                    key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) + 1);
                else
                    Put<int16_t>(entry, G::Off::GL_Domaine, 1);
            }
            PutText(entry, G::Off::GL_Intitule, G::Len::GL_Intitule, key);
            const short found = VX_Acces(base, mode, INDEX_IGL_DOMAINE, entry);
            Check(found);
            // A prefix reads a neighbour, not an exact key: the record read decides.
            const bool fits = !VX_GetFI(base, FILE_GLOSSAIRE) &&
                              Get<int16_t>(entry, G::Off::GL_Domaine) == 0 &&
                              Get<int16_t>(entry, G::Off::GL_DocLigne) == 0 &&
                              Startswith(reinterpret_cast<char*>(entry + G::Off::GL_Intitule), typed);
            answer = fits ? 0 : 1;
        }
    });
    if (!fail.GetErreur()) return answer;
    ShowFailure(fail);
    return 1;
}
