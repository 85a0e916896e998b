// What the complements, media and statistics pages of the item window
// share: their window numbers, the messages they answer, the showing of a
// failure through the item screens' table and the window title.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/boundary.h"
#include "gxcore/failinfo.h"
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

// Runs work, showing its failure; false after one.
template <class WORK> bool ShowItemPageWork(WORK&& work)
{
    GXCore::FAILINFO fail;
    if (GXCore::Boundary(fail, work) == 0 && fail.GetErreur() == 0) return true;
    ShowItemPageFailure(fail);
    return false;
}
