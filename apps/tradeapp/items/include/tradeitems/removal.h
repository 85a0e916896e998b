// The removal of what depends on an item, one operation per group of
// sub-files, through the item store. An item is deleted after all of them, in
// this order: tariffs, range stocks, suppliers and customers, models,
// ranges and packagings, bills of materials, glossaries and stocks, last
// prices, linked files. Each raises the first failure; what was deleted
// before it stays deleted.
#pragma once

void DeleteArticleTarifs(const char* reference);
void DeleteArticleGamStocks(const char* reference);
void DeleteArticleFourniss(const char* reference);
// The suppliers first, then the customer and category rows.
void DeleteArticleClients(const char* reference);
void DeleteArticleModeles(const char* reference);
void DeleteArticleGammes(const char* reference);
// The lines of the item's own bills of materials, not those using it.
void DeleteArticleNomenclatures(const char* reference);
void DeleteArticleGlossStocks(const char* reference);
void DeleteArticlePrix(const char* reference);
// The linked-file rows and their files, and the photo file. A file is
// deleted from disk only when it lies in the base's multimedia folder: the
// stored paths come from the base and may name any file.
void DeleteArticleMedia(const char* reference, const char* photo);
// 1 when no document or subscription line names the item, else 0.
int ArticleIsUnused(const char* reference);

// Whether a full path lies inside the multimedia folder of the commercial
// base (the folder "Multimedia" beside the base file), once ".." and "."
// are resolved.
bool IsInMultimediaFolder(const char* fullPath);
