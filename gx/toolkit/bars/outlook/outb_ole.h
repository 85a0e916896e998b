// The outlook bar's drop target and the data object of its item drags.
#pragma once

#include "gxtk/ole/dragdrop.h"

namespace RAZOdiz {

// Takes files from the shell and items of this program's bars on the list
// of the open group; shows where they would go.
class CDROPTARGETOUTB : public CDROPTARGET {
public:
    ~CDROPTARGETOUTB() override;
    // Accepts files, then items, and registers the bar.
    short Init(HWND bar) override;
    // The insertion mark shown, -1 none.
    short GetMark() const noexcept { return m_mark; }

protected:
    short OnDragEnter(LONG x, LONG y, DWORD* effect) override;
    short OnDragOver(LONG x, LONG y, DWORD* effect) override;
    short OnDragLeave() override;
    short OnDrop(LONG x, LONG y, DWORD* effect) override;

private:
    HWND m_bar = nullptr;
    short m_mark = -1;
};

// One item of a bar (clipboard format 512).
class CDATAOBJECTOUTB : public CDATAOBJECT {
public:
    short Init() override;
    // The item with this program's main window class.
    short SetItemPayload(short command, const char* name, const char* path) noexcept;
};

} // namespace RAZOdiz
