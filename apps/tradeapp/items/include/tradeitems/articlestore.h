// The one way the program writes an item (F_ARTICLE, file 11) and its
// sixteen sub-files on the open commercial base. An item's modification date
// follows every change of the item and of its sub-files, but the item is
// rewritten and announced at most once a day, so that bulk stock, price and
// import work costs one item write per item per day. Every sub-file write
// runs under the exclusive lock of the item file, so that it and the touch of
// its item are one step for the other stations.
//
// Every operation answers 0 or the engine's negative code of the first step
// that failed (-100 when the engine gives no saved context) and shows nothing.
#pragma once

#include <cstdint>

// Sets the record's AR_DateModif to today and inserts it. No lock, no notice:
// the caller announces the new item (file 11, kind 4).
short InsertArticle(void* article);
// Rewrites the current item under the item file's lock when it changed: a
// change of any field but AR_PUNet, AR_Transfere and AR_DateModif dates the
// item today; a change of AR_PUNet (beyond the real tolerance) or
// AR_Transfere alone rewrites it with the caller's date. When it rewrote and
// `counter` is given, the item file's modification counter is stored there.
// Engine positions are left as they were. The caller announces (kind 5).
short ModifyArticle(void* article, uint16_t* counter);
// Deletes the current item. No lock, no notice (the caller's: kind 6).
short DeleteArticle(void* article);
// Dates today the item whose AR_Ref begins `reference`, when its date is not
// today already, and announces it (file 11, kind 5, scope 3). A missing item
// is no error. Engine positions are left as they were; takes no lock.
short TouchArticle(const void* reference);

// Whether two item images differ in a field other than AR_PUNet,
// AR_Transfere and AR_DateModif: texts up to their end, reals within the
// real tolerance, everything else exactly. Nonzero when they differ.
int CompareArticleRecords(const void* a, const void* b);

// The sub-files, each with its insert, rewrite-current and delete-current
// operation: lock the item file, write, touch the item, unlock. A stock row
// (18, 19) rewritten with only its quantities changed does not touch the
// item. Every sub-file record begins with its item's AR_Ref.
#define TRADE_ARTICLE_SUBFILES(X)                                                                            \
    X(12, InsertArtGamme, ModifyArtGamme, DeleteArtGamme)                                                    \
    X(13, InsertArtEnumRef, ModifyArtEnumRef, DeleteArtEnumRef)                                              \
    X(14, InsertArtFourniss, ModifyArtFourniss, DeleteArtFourniss)                                           \
    X(15, InsertArtClient, ModifyArtClient, DeleteArtClient)                                                 \
    X(16, InsertTarifGam, ModifyTarifGam, DeleteTarifGam)                                                    \
    X(17, InsertTarifQte, ModifyTarifQte, DeleteTarifQte)                                                    \
    X(18, InsertArtStock, ModifyArtStock, DeleteArtStock)                                                    \
    X(19, InsertGamStock, ModifyGamStock, DeleteGamStock)                                                    \
    X(20, InsertNomenclat, ModifyNomenclat, DeleteNomenclat)                                                 \
    X(21, InsertCondition, ModifyCondition, DeleteCondition)                                                 \
    X(22, InsertTarifCond, ModifyTarifCond, DeleteTarifCond)                                                 \
    X(23, InsertArtGloss, ModifyArtGloss, DeleteArtGloss)                                                    \
    X(24, InsertArtCompta, ModifyArtCompta, DeleteArtCompta)                                                 \
    X(25, InsertArtModele, ModifyArtModele, DeleteArtModele)                                                 \
    X(26, InsertArtPrix, ModifyArtPrix, DeleteArtPrix)                                                       \
    X(66, InsertArtCompo, ModifyArtCompo, DeleteArtCompo)

#define TRADE_DECLARE_SUBFILE(file, insert, modify, remove)                                                  \
    short insert(void* record);                                                                              \
    short modify(void* record);                                                                              \
    short remove(void* record);
TRADE_ARTICLE_SUBFILES(TRADE_DECLARE_SUBFILE)
#undef TRADE_DECLARE_SUBFILE
