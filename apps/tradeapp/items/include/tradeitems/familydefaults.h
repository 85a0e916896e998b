// A new item takes its family's settings: the family record's defaults in
// the item record before it is inserted, then the family's suppliers, tariff
// categories, quantity bands and document models as the item's own rows.
#pragma once

// Copies the family's defaults into the item image (F_ARTICLE) in memory;
// the coefficient only when the item has none.
void ApplyFamilleToArticle(void* article, const void* famille);
// Reads the family of type 0 with the item's FA_CodeFamille into `famille`
// (zeroed when there is none) and applies it. Raises an engine failure.
void ApplyFamilleByCode(void* article, void* famille);
// Creates the item's rows from the family's, through the item store, once
// the item exists. Raises the first failure; rows made before it stay.
void CopyFamilleSubFiles(const char* reference, const char* family);
