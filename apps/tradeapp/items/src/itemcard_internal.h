// What the item card's files share: the header checks and save, and the
// requests of its lower lists.
#pragma once

#include <windows.h>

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
