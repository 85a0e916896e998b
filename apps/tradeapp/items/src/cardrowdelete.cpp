// Deleting the selected rows of the card's lower list: a supplier with its
// quantity bands and range tariffs, a customer with its tariffs too, each
// announced to the other stations. The main supplier goes only as the last
// supplier of the item; an account being changed elsewhere keeps its row.
#include <cstring>
#include <string>

#include "cial/f_artclient.h"
#include "cial/f_artfourniss.h"
#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/list/list.h"
#include "gxtk/window/busy.h"
#include "gxtk/window/dlgctrl.h"
#include "itemcard_internal.h"
#include "listwindow_internal.h"
#include "storeengine.h"
#include "tradebiz/locks.h"
#include "tradeitems/articlestore.h"
#include "tradeitems/itempage.h"
#include "tradestate/userprefs.h"

using namespace ItemStore;

namespace {

using C = CIAL::CFARTCLIENT;
using F = CIAL::CFARTFOURNISS;

constexpr int16_t CARD_LIST = 4482, CATEGORY_ROWS = 4482, SUPPLIER_ROWS = 4483, CUSTOMER_ROWS = 4484,
                  PACKAGING_ROWS = 4486;
constexpr short INDEX_IAF_REF = 39, INDEX_IAC_CLI = 46;
constexpr short CONFIRM_TABLE = 2037, CONFIRM_QUESTION = 2043, MSG_MAIN_SUPPLIER = 4420;
constexpr short FILE_LOCKED_DELETE = -2511, FILE_LOCKED_MODIFY = -2513;
constexpr short NOTICE_DELETED = 6, SCOPE_ALL_STATIONS = 3;

void DeleteSupplierRow(HWND card, LISTEACHNOTE& note)
{
    unsigned char row[F::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAF_REF, note.record, row));
    if (!ConfirmRowDelete(note, ImageText(row, F::Off::AF_RefFourniss, F::Len::AF_RefFourniss))) return;
    note.stop = 1;
    Check(VX_SetRecordPos(Base(), INDEX_IAF_REF, note.record, row));
    const std::string reference = ImageText(row, F::Off::AR_Ref, F::Len::AR_Ref),
                      account = ImageText(row, F::Off::CT_Num, F::Len::CT_Num);
    CheckAccountLocked(account.c_str());
    HWND list = DlgGetItem(card, CARD_LIST);
    // The rows are counted when the main supplier's row is reached.
    if (Get<short>(row, F::Off::AF_Principal) && ListGetRowCount(list) >= 2) {
        MsgShow(nullptr, MSG_MAIN_SUPPLIER, ITEM_TABLE, account.c_str());
        note.stop = 0;
        return;
    }
    DeleteCounterpartPrices(reference, account, false);
    Check(VX_SetRecordPos(Base(), INDEX_IAF_REF, note.record, row));
    Check(DeleteArtFourniss(row));
    ListRowDeleted(list, F::FILE_NUMBER, note);
}

void DeleteCustomerRow(HWND card, LISTEACHNOTE& note)
{
    unsigned char row[C::IMAGE_SIZE] = {};
    Check(VX_SetRecordPos(Base(), INDEX_IAC_CLI, note.record, row));
    const std::string reference = ImageText(row, C::Off::AR_Ref, C::Len::AR_Ref),
                      account = ImageText(row, C::Off::CT_Num, C::Len::CT_Num);
    CheckAccountLocked(account.c_str());
    if (!ConfirmRowDelete(note, account)) return;
    note.stop = 1;
    DeleteCounterpartPrices(reference, account, true);
    Check(VX_SetRecordPos(Base(), INDEX_IAC_CLI, note.record, row));
    Check(DeleteArtClient(row));
    ListRowDeleted(DlgGetItem(card, CARD_LIST), C::FILE_NUMBER, note);
}

} // namespace

bool ConfirmRowDelete(LISTEACHNOTE& note, const std::string& shown)
{
    if (UserPrefs.deleteConfirmation != 1) return true;
    BusyCursor(3);
    const int answer = MsgShow(nullptr, CONFIRM_QUESTION, CONFIRM_TABLE, shown.c_str());
    BusyCursor(2);
    if (answer == IDNO) note.stop = 0;
    return answer == IDYES;
}

void ListRowDeleted(HWND list, short file, LISTEACHNOTE& note)
{
    ListRemoveRow(list, note.row, TRUE);
    note.removed = 1;
    Check(VX_Notify(Base(), file, NOTICE_DELETED, 0, SCOPE_ALL_STATIONS, static_cast<int32_t>(note.record)));
    note.stop = 0;
}

LRESULT ArticleCardDeleteRow(HWND card, int16_t columns, LISTEACHNOTE& note) noexcept
{
    note.removed = 0;
    note.stop = 1;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (columns == SUPPLIER_ROWS)
            DeleteSupplierRow(card, note);
        else
            DeleteCustomerRow(card, note);
    });
    if (!fail.GetErreur()) return 0;
    note.stop = 1;
    if (fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    return 1;
}

void ArticleCardDeleteRows(HWND card) noexcept
{
    HWND list = DlgGetItem(card, CARD_LIST);
    const int16_t columns = ListGetColumnsId(list);
    if (!IsWindowVisible(list) || columns == PACKAGING_ROWS) {
        ArticleCardDeleteValues(card);
        return;
    }
    if (columns != CATEGORY_ROWS && columns != SUPPLIER_ROWS && columns != CUSTOMER_ROWS) return;
    const short middle = columns == SUPPLIER_ROWS ? F::FILE_NUMBER : C::FILE_NUMBER;
    bool locked = false;
    GXCore::FAILINFO fail;
    GXCore::Boundary(fail, [&] {
        if (columns == SUPPLIER_ROWS) {
            if (VX_IsFileLockDl(Base(), F::FILE_NUMBER)) Fail(FILE_LOCKED_DELETE, FILE_LOCKED_DELETE);
            if (VX_IsFileLockMo(Base(), F::FILE_NUMBER)) Fail(FILE_LOCKED_MODIFY, FILE_LOCKED_MODIFY);
        }
        FailCbErr(LockFiles(Base(), LOCK_EXCLUSIVE, 17, middle, 16, -1));
        locked = true;
        ListForEachSelected(list, card, CARD_LIST, LREQ_EACHROW, nullptr);
    });
    if (locked) UnlockFiles(Base(), LOCK_EXCLUSIVE, 17, middle, 16, -1);
    if (fail.GetErreur() && fail.GetMsg() > 1) MsgShow(nullptr, fail.GetMsg(), ITEM_TABLE);
    ItemWindowUpdateCommands(card, true);
}
