// The box watcher thread (see boxwatch.h).
#include "gxtest/boxwatch.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/base/procguard.h"

namespace gxtest {

struct Expectation {
    std::string textPart;
    int button;
    std::string windowClass;
};

struct BoxWatcher::State {
    mutable std::mutex lock;
    std::deque<Expectation> pending;
    std::vector<SeenBox> seen;
    std::vector<std::string> problems;
    std::set<HWND> answered; // a box stays a window for a moment after its answer
    std::atomic<bool> stop{false};
    HANDLE thread = nullptr;
};

namespace {

std::string ClassOf(HWND h)
{
    char buf[64] = "";
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

// Cross-thread text reads would wait for a busy thread: ask with a timeout.
std::string TextOf(HWND h)
{
    char buf[1024] = "";
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 500,
                             &n))
        return {};
    return std::string(buf, n);
}

static BOOL CollectStaticWork(HWND child, LPARAM lp)
{
    auto* text = reinterpret_cast<std::string*>(lp);
    if (!lstrcmpiA(ClassOf(child).c_str(), "Static") && IsWindowVisible(child)) {
        std::string t = TextOf(child);
        if (!t.empty()) {
            if (!text->empty()) *text += '\n';
            *text += t;
        }
    }
    return TRUE;
}

BOOL CALLBACK CollectStatic(HWND child, LPARAM lp)
{
    return GxProcGuard("CollectStatic", BOOL(FALSE), [&] { return CollectStaticWork(child, lp); });
}

struct Candidates {
    BoxWatcher::State* state;
    std::vector<HWND> found;
};

static BOOL CollectTopWork(HWND h, LPARAM lp)
{
    auto* c = reinterpret_cast<Candidates*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(h)) return TRUE;
    std::string cls = ClassOf(h);
    bool watch = cls == "#32770";
    if (!watch) {
        HWND owner = GetWindow(h, GW_OWNER);
        if (owner && !IsWindowEnabled(owner)) {
            for (const auto& e : c->state->pending)
                if (!lstrcmpiA(e.windowClass.c_str(), cls.c_str())) watch = true;
        }
    }
    if (watch) c->found.push_back(h);
    return TRUE;
}

BOOL CALLBACK CollectTop(HWND h, LPARAM lp)
{
    return GxProcGuard("CollectTop", BOOL(FALSE), [&] { return CollectTopWork(h, lp); });
}

static BOOL FindNestedButtonWork(HWND h, LPARAM lp)
{
    auto* want = reinterpret_cast<std::pair<int, HWND>*>(lp);
    if (GetDlgCtrlID(h) != want->first) return TRUE;
    want->second = h;
    return FALSE;
}

BOOL CALLBACK FindNestedButton(HWND h, LPARAM lp)
{
    return GxProcGuard("FindNestedButton", BOOL(FALSE), [&] { return FindNestedButtonWork(h, lp); });
}

void Answer(HWND box, int button)
{
    HWND direct = GetDlgItem(box, button);
    if (!direct) {
        // A button of a template appended inside a system dialog is clicked
        // itself: its own window is told, not the dialog.
        std::pair<int, HWND> want{button, nullptr};
        EnumChildWindows(box, FindNestedButton, reinterpret_cast<LPARAM>(&want));
        if (want.second) {
            PostMessageA(want.second, BM_CLICK, 0, 0);
            return;
        }
    }
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(direct));
}

static DWORD WatchThreadWork(void* p)
{
    auto* st = static_cast<BoxWatcher::State*>(p);
    while (!st->stop) {
        Sleep(20);
        Candidates c{st, {}};
        {
            std::lock_guard<std::mutex> g(st->lock);
            EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&c));
        }
        for (HWND box : c.found) {
            {
                std::lock_guard<std::mutex> g(st->lock);
                if (st->answered.count(box)) continue;
            }
            // Let the box finish its creation before reading it.
            Sleep(30);
            if (!IsWindow(box)) continue;
            SeenBox seen;
            seen.windowClass = ClassOf(box);
            seen.caption = TextOf(box);
            EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&seen.text));
            std::lock_guard<std::mutex> g(st->lock);
            st->answered.insert(box);
            std::string all = seen.caption + "\n" + seen.text;
            if (!st->pending.empty() &&
                !lstrcmpiA(st->pending.front().windowClass.c_str(), seen.windowClass.c_str()) &&
                all.find(st->pending.front().textPart) != std::string::npos) {
                seen.answer = st->pending.front().button;
                seen.expected = true;
                st->pending.pop_front();
            } else {
                seen.answer = IDCANCEL;
                st->problems.push_back("unexpected box [" + seen.caption + "] " + seen.text);
            }
            Answer(box, seen.answer);
            st->seen.push_back(seen);
        }
        // Forget boxes that are gone so that a new window at the same handle counts.
        std::lock_guard<std::mutex> g(st->lock);
        for (auto it = st->answered.begin(); it != st->answered.end();)
            it = IsWindow(*it) ? std::next(it) : st->answered.erase(it);
    }
    return 0;
}

DWORD WINAPI WatchThread(void* p)
{
    return GxProcGuard("WatchThread", DWORD(1), [&] { return WatchThreadWork(p); });
}

} // namespace

namespace {

std::atomic<int> WatchersAlive{0};

// Last resort for a box that no watcher answers (a test without one): after
// a few seconds it is closed with IDCANCEL, so that the run goes on instead
// of hanging, and the program fails when it ends.
class Sentinel : public ::testing::Environment {
public:
    void SetUp() override { m_thread = CreateThread(nullptr, 0, Run, this, 0, nullptr); }
    void TearDown() override
    {
        m_stop = true;
        if (m_thread) {
            WaitForSingleObject(m_thread, 5000);
            CloseHandle(m_thread);
        }
        std::lock_guard<std::mutex> g(m_lock);
        for (const auto& p : m_closed) ADD_FAILURE() << p;
    }

private:
    static DWORD WINAPI Run(void* p)
    {
        return GxProcGuard("Sentinel::Run", DWORD(1), [&] { return Watch(p); });
    }
    static DWORD Watch(void* p)
    {
        auto* self = static_cast<Sentinel*>(p);
        std::map<HWND, DWORD> firstSeen;
        while (!self->m_stop) {
            Sleep(100);
            BoxWatcher::State none;
            Candidates c{&none, {}};
            EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&c));
            DWORD now = GetTickCount();
            std::map<HWND, DWORD> still;
            for (HWND box : c.found) {
                DWORD since = firstSeen.count(box) ? firstSeen[box] : now;
                if (WatchersAlive == 0 && now - since >= kGraceMs) {
                    std::string text;
                    EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&text));
                    std::string what = "box closed unanswered, no watcher: [" + TextOf(box) + "] " + text;
                    fprintf(stderr, "%s\n", what.c_str());
                    Answer(box, IDCANCEL);
                    std::lock_guard<std::mutex> g(self->m_lock);
                    self->m_closed.push_back(what);
                    continue;
                }
                still[box] = since;
            }
            firstSeen.swap(still);
        }
        return 0;
    }
    static constexpr DWORD kGraceMs = 3000;
    std::atomic<bool> m_stop{false};
    HANDLE m_thread = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_closed;
};

::testing::Environment* const TheSentinel = ::testing::AddGlobalTestEnvironment(new Sentinel);

} // namespace

BoxWatcher::BoxWatcher() : m_state(std::make_shared<State>())
{
    ++WatchersAlive;
    m_state->thread = CreateThread(nullptr, 0, WatchThread, m_state.get(), 0, nullptr);
}

BoxWatcher::~BoxWatcher()
{
    if (!m_finished) Finish(true);
}

void BoxWatcher::Expect(const std::string& textPart, int button, const std::string& windowClass)
{
    std::lock_guard<std::mutex> g(m_state->lock);
    m_state->pending.push_back({textPart, button, windowClass});
}

std::vector<SeenBox> BoxWatcher::Seen() const
{
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->seen;
}

std::vector<std::string> BoxWatcher::Finish(bool report)
{
    if (!m_finished) {
        m_finished = true;
        --WatchersAlive;
        m_state->stop = true;
        // The thread reads windows of this thread with a timeout only: it ends.
        WaitForSingleObject(m_state->thread, 5000);
        CloseHandle(m_state->thread);
    }
    std::vector<std::string> problems;
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        problems = m_state->problems;
        for (const auto& e : m_state->pending) problems.push_back("missing box [" + e.textPart + "]");
    }
    if (report)
        for (const auto& p : problems) ADD_FAILURE() << p;
    return problems;
}

} // namespace gxtest
