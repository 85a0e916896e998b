// What the customise dialog's pages share: the dialog's block, its message
// codes and the page switching.
#pragma once

#include <cstdint>

#include <windows.h>

#include <commctrl.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/files/filedlg.h"
#include "gxtk/list/listreq.h"
#include "gxtk/ole/dragdrop.h"

namespace custom {

// Message codes of table IDMT_CUSTOMIZE.
enum : short {
    kMsgRestart = 1725,
    kMsgShortcutUsed = 1726,
    kMsgMenuEmpty = 1727,
    kMsgItemsMax = 1728,
    kMsgMenusMax = 1729,
    kMsgDepthMax = 1730,
    kMsgConfirmDelete = 1731,
    kMsgConfirmReset = 1732,
    kMsgAlreadyPresent = 1733,
    kMsgNameRequired = 1734,
    kMsgShortcutsMax = 1735,
};

#pragma pack(push, 1)
// An external command of the menus page: the file it runs.
struct EXTCMDENTRY {
    int16_t id;
    char path[MAX_PATH];
};
#pragma pack(pop)

// Menu editor limits.
constexpr int kMenusMax = 10; // at the top level
constexpr int kItemsMax = 50; // in one menu
constexpr int kDepthMax = 3;  // levels of nested menus
constexpr int kExternalsMax = 50;

// The dialog's block, shared by its pages (the window's data holds its
// address).
struct CUSTOMIZEBLOCK {
    int16_t* largeButtons;
    int16_t* tooltips;
    int16_t* shortcutKeys;
    HWND palette;           // chosen for its tool bar's customisation
    int16_t key, modifiers; // edited on the keyboard page
    HDLARRAY externals;     // EXTCMDENTRY of the menus page
    void* dropTarget;       // the menus page's tree target
    HIMAGELIST images;      // command images
    HPALETTE drawPalette;
    int32_t menusOffered;
    HDLARRAY rows;         // the current page's rows
    HIMAGELIST treeImages; // the menus page's tree
};

CUSTOMIZEBLOCK* Block(HWND dlg);
// A page change asked by a tab (1733, 1734, 1736): true when the page was
// loaded (the caller's page has applied itself first).
bool LoadPage(HWND dlg, int16_t pageId);
bool IsPageTab(int16_t id);
// A row list in memory shown by record list `list`.
void DescribeList(HWND dlg, int16_t list, int16_t bar, HDLARRAY rows, int rowExtra);
void FreeRows(HWND dlg, int16_t list);
// The common end: rows, images, drawing palette and data.
void CloseDialog(HWND dlg);
// The error shown and the dialog cancelled (a page that did not load).
void CloseOnError(HWND dlg, short rc);
// The selected row of a page's list, or its current row.
long SelectedRow(HWND list);
// Command image `image` of the block's list drawn in the cell (none: -1).
void DrawCommandImage(const CUSTOMIZEBLOCK* b, const LISTREQ_DRAWCELL* r, int16_t image);

// The pages' buttons answer a click, a double click or code 1; OK and
// Cancel only the first two.
inline bool IsButtonClick(int16_t code)
{
    return code == BN_CLICKED || code == 1 || code == BN_DOUBLECLICKED;
}
inline bool IsEndClick(int16_t code)
{
    return code == BN_CLICKED || code == BN_DOUBLECLICKED;
}
// What every page does with the tabs, OK and Cancel: `apply` keeps the
// page's changes, false when the page must stay. -1 for other commands.
using ApplyPage = bool (*)(HWND dlg, CUSTOMIZEBLOCK* b);
LRESULT OnPageCommand(HWND dlg, CUSTOMIZEBLOCK* b, int16_t ownTab, int16_t id, int16_t code, ApplyPage apply);

// Moving item s of the menus page's tree onto item t, as a drop does:
// whether the move is allowed (no effect shown otherwise), and the move
// itself: 0, or the code of the limit it broke (its message shown).
bool MenusMoveAllowed(HWND tree, HTREEITEM s, HTREEITEM t);
short MenusMove(HWND tree, HTREEITEM s, HTREEITEM t);

// The file chooser of the menus page (the open dialog; tests put theirs).
using FileChooser = int (*)(OPENDLG* request);
void SetFileChooser(FileChooser chooser);

LRESULT CALLBACK ToolbarsPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK KeyboardPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK MenusPageProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

} // namespace custom

namespace GXAUtil {

#pragma pack(push, 1)
// What a drag of the menus page carries: the tree and its item (a drag of
// another tree is refused).
struct MENUDRAGITEM {
    HWND tree;
    HTREEITEM item;
};
#pragma pack(pop)

// The data of a drag inside the menus page's tree (format GXCF_MENUITEM).
class CDATAOBJECTTOOLBARMENU : public RAZOdiz::CDATAOBJECT {
public:
    ~CDATAOBJECTTOOLBARMENU() override = default;
    short Init() override;
    short SetItem(HWND tree, HTREEITEM item) noexcept;
};

// The tree as a drop target of its own items.
class CDROPTARGETTOOLBARMENU : public RAZOdiz::CDROPTARGET {
public:
    ~CDROPTARGETTOOLBARMENU() override;
    short Init(HWND tree) override;

protected:
    short OnDragEnter(LONG x, LONG y, DWORD* effect) override;
    short OnDragOver(LONG x, LONG y, DWORD* effect) override;
    short OnDragLeave() override;
    short OnDrop(LONG x, LONG y, DWORD* effect) override;

private:
    HTREEITEM ItemAt(LONG x, LONG y) const;
    // The dragged item, when it is one of this tree's.
    HTREEITEM Dragged() const;
    HWND m_tree = nullptr;
};

} // namespace GXAUtil
