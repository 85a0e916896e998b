// A drag with the left button, as real input: pressed at a point, moved
// along a path, released at its last point.
//
// Three paces, after what the dragged control does with the press:
//   Batch  - the whole gesture in one SendInput, moves injected: for a
//            control that follows the mouse by its messages (the window's
//            top-level window is brought to the front first);
//   Cursor - the cursor set by SetCursorPos between press and release, for
//            code that reads GetCursorPos at once (injected moves reach it
//            only once their messages are read);
//   Thread - the press starts a loop that holds this thread (a list's
//            tracking loop, a splitter's drag loop): another thread sets the
//            cursor and releases, paced, while this one pumps.
#pragma once

#include <functional>
#include <vector>

#include <windows.h>

namespace gxtest {

struct DragPace {
    enum Moves { Batch, Cursor, Thread } moves = Batch;
    // Alt held over the gesture; Shift tapped under it, so that releasing
    // Alt opens no menu.
    bool alt = false;
    // Pumped once the cursor is on the start point, before the press (0: not
    // at all, not even what is waiting).
    int beforePressMs = 20;
    // Thread: the other thread waits this long before each move, and
    // releaseAfterMs after the last one before the release.
    int moveAfterMs = 200;
    int releaseAfterMs = 300;
    // Thread: this thread pumps until `until` holds (by default: the other
    // thread is done), at most untilMs.
    std::function<bool()> until;
    int untilMs = 5000;
    // Pumped after the release (0: not at all).
    int afterMs = 150;
};

// Points in the client area of win (the screen's when win is null).
void DragMouse(HWND win, POINT from, const std::vector<POINT>& path, const DragPace& pace = {});

} // namespace gxtest
