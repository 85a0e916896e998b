// An item's stock rows per depot (F_ARTSTOCK) and per range enumeration
// pair (F_GAMSTOCK) as the stock page reads and writes them, apart from its
// controls: quantities summed by range, packages, the entry line's save,
// the deletion of a depot row and the depots dropped on the list.
//
// The writes go through the item store (the item file's lock and the item's
// touch); each operation also holds the depot file shared and the item stock
// file exclusive for its whole work, released on every way out. They answer
// 0, the message number of a refusal of table 4400 (prepared with its
// arguments for the next MsgShow of that number, shown by the caller), or
// the engine's failure code.
#pragma once

#include <cstdint>

// Quantities of one stock row; the unit cost is value / stock, 0 without stock.
struct STOCKQTY {
    double stock, ordered, reserved, prepared, unitCost, value;
};

// A quantity in packages of `packaging` units: the quotient rounded to 5
// decimals, then down to a whole number, so that 23.99999 / 8 is 3 and
// 23.9 / 8 is 2; 0 for an empty packaging.
double PackagingQuotient(double quantity, double packaging);

// Adds the F_GAMSTOCK rows of an item into `out` (given filters not 0:
// depot, first and second enumeration), walking the index that matches
// them up to the first row outside; then sets the unit cost. Raises engine
// failures.
void SumGamStock(const char* reference, int32_t depot, int32_t enum1, int32_t enum2, STOCKQTY* out);

// The F_GAMSTOCK rows of an item at a depot: created one per enumeration of
// its first range, or per pair when it has two (nothing without range);
// deleted (every depot for depot 0). Raise engine failures.
void CreateDepotGamStocks(const char* reference, int32_t depot);
void DeleteDepotGamStocks(const char* reference, int32_t depot);

// The entry line of the stock page: a depot row created (no selected row)
// or changed. With a range pair (enum1 not 0), the minimum, maximum and
// location go to that pair's F_GAMSTOCK row at the depot and the depot
// row's own stay; `principal` set clears the previous principal row.
struct STOCKENTRY {
    const char* reference;
    uint32_t selected; // the selected F_ARTSTOCK row, 0 for a new one
    int32_t depot;     // DE_No
    double minimum, maximum;
    const char* location;
    int16_t principal;
    int32_t enum1, enum2;
};
// 4435 when another row of the item has the depot, 4436 when the minimum is
// above the maximum (both with the depot's name and the item's reference);
// `written` receives the row's position (a new row's too).
short SaveStockEntry(const STOCKENTRY& entry, uint32_t* written);

// Deletion of the depot row at `position` from a list of `rows` rows:
// 0 deleted (its range rows too, announced as file 18 kind 6), 4421 kept
// because it is the principal row and others exist (not a failure), 4402
// when a quantity or value of it is not zero.
short DeleteStockRow(uint32_t position, long rows);

// A depot (F_DEPOT at `depotPosition`, through IDE_NO) dropped on the
// item's list: a new F_ARTSTOCK row, principal when it is the item's first;
// 4435 when the item has a row there already. No range row is created.
short InsertDroppedDepot(const char* reference, uint32_t depotPosition);
