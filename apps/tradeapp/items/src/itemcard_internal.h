// What the item card's files share: the header checks and save, and the
// requests of its lower lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/list/list.h"
#include "tradeitems/itempage.h"

// The card's data block (a missing one raises the engine's failure of a
// missing context), a control's text, the enabling of controls, whether the
// user may write on the card.
ITEMWINDATA CardData(HWND card);
std::string CardText(HWND card, int16_t id);
void CardEnable(HWND card, std::initializer_list<int16_t> ids, bool on);
bool CardWritable(const ITEMWINDATA& data);
// The item shown, read by its position (raises failures); cleared for a
// new item, with the user's price basis.
void CardReadItem(const ITEMWINDATA& data, unsigned char* item);
// A text field of a record image, up to its end; and written, cut to fit.
std::string ImageText(const void* image, size_t at, size_t width);
void PutImageText(void* image, size_t at, size_t width, const std::string& text);

// Each shows its refusal (table 4400) and puts the focus on the field.
// 1 when the reference or the designation is empty (4422, 4423).
short CheckItemRefAndDesign(HWND card);
// 0 when the family code is empty (4407).
short CheckItemFamilyGiven(HWND card);
// 0 when an item has the card's reference (4405).
short CheckItemRefFree(HWND card);
// 0 when no family of items has the card's family code (4406).
short CheckItemFamilyExists(HWND card);
// Warns (4424) of a coefficient below 1 and not 0; never refuses.
void CheckItemCoefficient(HWND card);
// Stores the card's header: 0 stored or nothing to store, 1 refused or
// failed (shown; the card stays open).
short SaveItemCard(HWND card) noexcept;

// The lower list of the card for one of the pages 542 to 544.
void ItemCardDescribeList(HWND card, short page, const char* reference);
// The requests of the lower lists 4482 and 4485.
LRESULT ItemCardListRequest(HWND card, short control, void* request);
// The engine list shown (542 to 544) read again, its rows recounted.
void ItemCardRereadList(HWND card);

// Rows kept in memory: five text columns of 36 bytes.
constexpr int CARD_ROW_CELL = 36, CATEGORY_ROW_SIZE = 5 * CARD_ROW_CELL;
// The list 4482 showing rows kept in memory (none: empty). Raises failures.
void DescribeMemoryList(HWND card, HDLARRAY rows, int16_t columns, bool single);
// Frees the rows of pages 541 and 545, the list first let go of them.
void FreeCardRows(HWND card) noexcept;

// Page 541: the category row n from the card's controls and the item's
// category record; keeps the category's two marks. Raises failures.
void FormatCategoryPriceRow(HWND card, char* row, short n, const char* name);
// Rebuilds the category rows and shows them; shows its failure.
void FillCategoryPriceList(HWND card) noexcept;
// The requests of the list while it shows the category rows.
LRESULT CategoryListRequest(HWND card, void* request);

// The item's quantity bands and range tariffs of a customer, category code
// or supplier, and its packaging tariffs when asked. Raises failures.
void DeleteCounterpartPrices(const std::string& reference, const std::string& counterpart, bool packagings);
// The user's answer when deletions are confirmed: true goes on with this
// row; false keeps it, the walk going on after No and stopping otherwise.
bool ConfirmRowDelete(LISTEACHNOTE& note, const std::string& shown);
// A row whose record was deleted taken off the list, the deletion told to
// every station and the walk let go on. Raises failures.
void ListRowDeleted(HWND list, short file, LISTEACHNOTE& note);
// Command 153: the selected rows of the lower list deleted with what hangs
// on them; shows its failure.
void ArticleCardDeleteRows(HWND card) noexcept;
// Request 1338 for one selected supplier or customer row.
LRESULT ArticleCardDeleteRow(HWND card, int16_t columns, LISTEACHNOTE& note) noexcept;

// Command 153 on page 544: the selected range values or packagings deleted
// under the locks of files 13 and 12; request 1338 for one of them.
void ArticleCardDeleteValues(HWND card) noexcept;
LRESULT ArticleCardDeleteValueRow(HWND card, bool ranges, LISTEACHNOTE& note) noexcept;

// Page 545: its four rows built and shown, the first one in the edit zone.
void ArticleCardNewTariffList(HWND card) noexcept;
LRESULT NewTariffListRequest(HWND card, void* request);
// OK on the page: stores the edited row. 0, or 1 refused or failed (shown).
short ArticleCardSaveNewTariff(HWND card) noexcept;
// The last lower tab and the check box 4421 tell the application date.
void NewTariffLabels(HWND card, uint16_t date) noexcept;

// Page 544: whether the range values edited are pairs (a range-2 value
// chosen, or no range 2) rather than the range-2 values themselves.
bool CardRangesEditPairs(HWND card);
void ArticleCardEnableDetail(HWND card) noexcept;
void ArticleCardFillDetail(HWND card) noexcept;
void ArticleCardFillRange2Pop(HWND card, bool range2) noexcept;
void ArticleCardOnRange2Pop(HWND card) noexcept;
// OK on the page. 0, or 1 refused or failed (shown).
short ArticleCardSaveRangeRow(HWND card) noexcept;
short ArticleCardSavePackagingRow(HWND card) noexcept;
// Refuse (4452, 4471, shown) a value held by another row than the own
// ones (positions, 0 for none). Raise the silent failure 1.
void CheckEnumRefUnique(HWND card, const std::string& value, uint32_t ownEnumRef, uint32_t ownPackaging);
void CheckEnumBarcodeUnique(HWND card, const std::string& value, uint32_t ownEnumRef);

// Whether the item has bill-of-materials or component rows of its own.
bool ArticleHasComponentRows(const char* reference);
// Shows lower page 541 to 545 (544 only while the item has ranges or a
// packaging, else 541), its tabs and controls. Raises failures.
void ArticleCardShowPage(HWND card, short page);
// Which of the range and packaging pops the item allows.
void ArticleCardRangeAvailability(HWND card) noexcept;
// A range pop (4472, 4473) or the packaging pop changed from `previous`:
// the item stored and its rows rebuilt. 0 done; 1 refused or failed, the pop
// back on its previous choice.
LRESULT ArticleCardOnRangePop(HWND card, int16_t control, long index, long previous) noexcept;
LRESULT ArticleCardOnPackagingPop(HWND card, long index, long previous) noexcept;

// The nomenclature type pop changed from `previous`: 0 accepted, else
// refused (the pop goes back).
LRESULT ArticleCardOnNomenclType(HWND card, long previous) noexcept;
