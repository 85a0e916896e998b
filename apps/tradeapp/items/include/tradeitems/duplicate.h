// A new item made as a copy of a stored one: the item record, every record
// of its sub-files under the new reference, and its free fields. References
// and bar codes of the copied rows, the item's bar code, shortcut and photo,
// and every stock quantity are not copied; the ranges and packagings get new
// numbers from the base, carried into every copied row that names them.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

// {new number, old number} of a copied range or packaging, in copy order.
struct CopiedNumberPair {
    int32_t newNumber;
    int32_t oldNumber;
};
using CopiedNumbers = std::vector<CopiedNumberPair>;

// Replaces each given nonzero number by the new number of the first pair
// whose old number it is; 0 (no range or packaging) and numbers no pair
// names stay. `second` may be null.
void MapCopiedNumbers(const CopiedNumbers& pairs, int32_t* first, int32_t* second);

// Copies every sub-file record of item `source` under reference `copy`
// (raw inserts: no lock, no touch, no notice per row). Raises the failure of
// the first failing step; what was copied before it stays.
void DuplicateArticle(const char* copy, const char* source);

// Copies the free-field data of the item at `from` to the item at `to`;
// never fails towards its caller.
void CopyArticleFreeFields(uint32_t from, uint32_t to);

// The creation of the copy up to its announcement: `article` holds the
// source item with the new AR_Ref and AR_Design; it is dated today, loses
// its photo, shortcut, bar code and transferred flag, is inserted, gets the
// source's sub-records and free fields (read at `sourceMarker`) and is
// announced (file 11, kind 4). Answers the new item's marker; raises the
// first failure, leaving what was created before it.
uint32_t InsertDuplicatedArticle(void* article, const char* source, uint32_t sourceMarker);
