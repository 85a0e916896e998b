// Tree rows (lists of style 0x400): the node store of a list, its tree seen
// by entry, and the rows of tree lists. The requests of tree lists,
// LREQ_HASCHILDREN to LREQ_ROWREMOVED, have their records in listreq.h.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/messages.h"

// One node of a tree list: its number, the has-children and expanded flags,
// its parent's number (0 for a root) and its entry's key.
struct LISTTREENODE {
    int32_t number;
    int32_t hasChildren;
    int32_t parent;
    uint32_t data;
    int32_t expanded;
};
static_assert(sizeof(LISTTREENODE) == 20);

// The tree store: the visible sequence (one node number per row) and the
// node array, owned by a list window. ListTreeGetData and ListTreeInsertNode
// answer -1 when the node named is not in the tree.
HANDLE ListTreeNew(HWND list) noexcept;
void ListTreeFree(HANDLE tree) noexcept;
int32_t ListTreeNewNumber(HANDLE tree) noexcept;
long ListTreeFindNode(HDLARRAY nodes, int32_t number) noexcept;
short ListTreeGetData(HANDLE tree, int32_t node, uint32_t* data) noexcept;
int32_t ListTreeGetParent(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeHasChildren(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeIsExpanded(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeFirstChild(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeNthChild(HANDLE tree, int32_t node, long n) noexcept;
int32_t ListTreeNextSibling(HANDLE tree, int32_t node) noexcept;
long ListTreeChildCount(HANDLE tree, int32_t node) noexcept;
int ListTreeDepth(HANDLE tree, int32_t node) noexcept;
int ListTreeIndent(HANDLE tree, int32_t node) noexcept;
long ListTreeFindRow(HANDLE tree, int32_t node) noexcept;
int32_t ListTreeNodeAtRow(HANDLE tree, long row) noexcept;
long ListTreeRowCount(HANDLE tree) noexcept;
short ListTreeAddNode(HANDLE tree, int32_t parent, int32_t hasChildren, uint32_t data,
                      int32_t number) noexcept;
short ListTreeInsertNode(HANDLE tree, int32_t before, int32_t hasChildren, uint32_t data,
                         int32_t number) noexcept;
void ListTreeSetNode(HANDLE tree, int32_t node, int32_t hasChildren, uint32_t data) noexcept;
void ListTreeRemoveNode(HANDLE tree, int32_t node) noexcept;
void ListTreeExpand(HANDLE tree, int32_t node) noexcept;
void ListTreeCollapse(HANDLE tree, int32_t node) noexcept;
void ListTreeDrawButton(HANDLE tree, int32_t node, HDC dc, const RECT* cell) noexcept;
int ListTreeHitButton(HANDLE tree, int32_t node, int x, int y, int cellLeft) noexcept;

// The tree of a list window, by entry (an item of entryKeys/entryNodes).
int32_t ListGetEntryNode(HWND list, long entry) noexcept;
long ListFindNodeEntry(HWND list, int32_t node) noexcept;
int32_t ListGetEntryParent(HWND list, long entry) noexcept;
int32_t ListEntryHasChildren(HWND list, long entry) noexcept;
long ListTreeRowToEntry(HWND list, long row) noexcept;
long ListTreeEntryToRow(HWND list, long entry) noexcept;
void ListTreeExpandAll(HWND list, int32_t node, int depth) noexcept;
int ListTreeClickButton(HWND list, int x, int y) noexcept;

// Rows of tree lists: display rows and the entries that callers name.
short ListTreeExpandLevels(HWND list, int levels) noexcept;
long ListTreeIndexToRow(HWND list, long displayRow) noexcept;
long ListRowToTreeIndex(HWND list, long row) noexcept;
int32_t ListGetItemParent(HWND list, int32_t item) noexcept;
long ListFindTreeRecord(HWND list, uint32_t pos) noexcept;
int16_t ListGetTreeColumn(HWND list) noexcept;
