// What the complements, media and statistics pages of the item window
// share: their window numbers, the messages they answer, the showing of a
// failure through the item screens' table and the window title.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
#include "tradeitems/cardopen.h"
#include "tradeitems/complements.h"
#include "tradeitems/mediapage.h"
#include "tradeitems/statpage.h"

constexpr UINT MSG_CURRENCY_SWITCHED = 3039, MSG_RIGHTS_STATE = 28977, MSG_DUPLICATE = 1600,
               MSG_CAN_DUPLICATE = 1632;

// Shows the failure's message through table 4400 (messages 0 and 1 show
// nothing: the refusal was shown already, or is silent).
void ShowItemPageFailure(const GXCore::FAILINFO& fail) noexcept;
// The same through another table.
void ShowItemPageFailureIn(const GXCore::FAILINFO& fail, short table) noexcept;
// A command's state set by a page only while it is the active window: a
// page refreshed in the background leaves the commands of another alone.
void PageCmdEnable(HWND page, WORD command, bool enable) noexcept;
// Button 4499 enabled for a composed item the user may see the bill of.
void ShowComponentsButton(HWND page, bool composed) noexcept;

// What a page of the item window does its own way; the rest of its
// messages and commands are answered alike by every page.
struct ITEMPAGEHOOKS {
    LRESULT (*init)(HWND page, const ITEMOPEN* open, bool first);
    // Reads the item given anew; true when the page has to close.
    bool (*reload)(HWND page, const ITEMOPEN* open);
    // Lets go of what the page registered or holds, before a rebuild and on
    // destruction.
    void (*unload)(HWND page);
    LRESULT (*command)(HWND page, int16_t id, LPARAM lp);
    uint16_t function;
};

// Answers the messages every page answers alike (creation, destruction,
// rebuild, workspace, new item, commands, rights, duplication); 0 for any
// other.
LRESULT ItemPageMessage(HWND page, UINT msg, WPARAM wp, LPARAM lp, const ITEMPAGEHOOKS& hooks);
// The commands every page runs alike: close, new card, previous and next
// item, list order and the page switches; 0 for any other.
LRESULT ItemPageCommonCommand(HWND page, int16_t id, int16_t code);

// Runs work, showing its failure; false after one.
template <class WORK> bool ShowItemPageWork(WORK&& work)
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, work) == 0 && fail.GetErreur() == 0) return true;
    ShowItemPageFailure(fail);
    return false;
}
