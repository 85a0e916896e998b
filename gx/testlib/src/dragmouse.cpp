// A drag with the left button, as real input.
#include "gxtest/dragmouse.h"

#include "gxcore/boundary.h"
#include "gxtest/gui.h"
#include "gxtk/base/procguard.h"

namespace gxtest {

namespace {

INPUT Button(DWORD flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    return in;
}

// An absolute move to a screen point.
INPUT MoveTo(POINT p)
{
    int cx = GetSystemMetrics(SM_CXSCREEN) - 1, cy = GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT in = Button(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    in.mi.dx = MulDiv(p.x, 65535, cx);
    in.mi.dy = MulDiv(p.y, 65535, cy);
    return in;
}

std::vector<INPUT> Press(bool alt)
{
    std::vector<INPUT> in;
    if (alt) in = {KeyInput(VK_MENU, false), KeyInput(VK_SHIFT, false), KeyInput(VK_SHIFT, true)};
    in.push_back(Button(MOUSEEVENTF_LEFTDOWN));
    return in;
}

std::vector<INPUT> Release(bool alt)
{
    std::vector<INPUT> in{Button(MOUSEEVENTF_LEFTUP)};
    if (alt) in.push_back(KeyInput(VK_MENU, true));
    return in;
}

// 0: not even what is waiting (a drag made from inside a modal loop's step
// leaves the input to that loop).
void PumpFor(int ms)
{
    if (ms > 0) Pump(ms);
}

void Send(std::vector<INPUT> in)
{
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// What the other thread of a Thread drag does.
struct Mover {
    std::vector<POINT> path;
    int moveAfterMs, releaseAfterMs;
    bool alt;
};

DWORD WINAPI MoveAndRelease(void* p)
{
    return GxProcGuard("MoveAndRelease", DWORD(1), [&]() -> DWORD {
        auto* m = static_cast<Mover*>(p);
        for (POINT to : m->path) {
            Sleep(m->moveAfterMs);
            SetCursorPos(to.x, to.y);
        }
        Sleep(m->releaseAfterMs);
        Send(Release(m->alt));
        return 0;
    });
}

} // namespace

void DragMouse(HWND win, POINT from, const std::vector<POINT>& path, const DragPace& pace)
{
    auto screen = [&](POINT p) {
        if (win) ClientToScreen(win, &p);
        return p;
    };
    from = screen(from);
    std::vector<POINT> to;
    for (POINT p : path) to.push_back(screen(p));

    if (pace.moves == DragPace::Batch) {
        if (win) SetForegroundWindow(GetAncestor(win, GA_ROOT));
        PumpFor(pace.beforePressMs);
        std::vector<INPUT> seq{MoveTo(from)};
        for (const INPUT& in : Press(pace.alt)) seq.push_back(in);
        for (POINT p : to) seq.push_back(MoveTo(p));
        for (const INPUT& in : Release(pace.alt)) seq.push_back(in);
        Send(seq);
        PumpFor(pace.afterMs);
        return;
    }

    SetCursorPos(from.x, from.y);
    PumpFor(pace.beforePressMs);
    if (pace.moves == DragPace::Cursor) {
        Send(Press(pace.alt));
        for (POINT p : to) SetCursorPos(p.x, p.y);
        Send(Release(pace.alt));
        PumpFor(pace.afterMs);
        return;
    }

    Mover mover{to, pace.moveAfterMs, pace.releaseAfterMs, pace.alt};
    HANDLE thread = CreateThread(nullptr, 0, MoveAndRelease, &mover, 0, nullptr);
    if (!thread) return;
    Send(Press(pace.alt));
    // The loop the press starts runs in this thread's queue meanwhile.
    std::function<bool()> done = [&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; };
    WaitFor(pace.until ? pace.until : done, pace.untilMs);
    // The mover only sleeps, moves and releases: it ends.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    PumpFor(pace.afterMs);
}

} // namespace gxtest
