// The workspace file (see workspace.h).
#include "gxtk/settings/workspace.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "gxtk/messages.h"
#include "gxtk/toolkit.h"
#include "gxtk/window/winstate.h"
#include "vodex/files/vxfile.h"

namespace {

constexpr char kMagic[4] = {'R', 'P', 'E', 'R'};

// Closes the file on every path.
struct File {
    HANDLE h = nullptr;
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File()
    {
        if (h) FileClose(h);
    }
    bool Write(const void* data, DWORD size)
    {
        DWORD done = 0;
        return size == 0 || (FileWrite(h, data, size, &done) == 0 && done == size);
    }
    // A short read is a failure.
    bool Read(void* data, DWORD size)
    {
        DWORD done = 0;
        return size == 0 || (FileRead(h, data, size, &done) == 0 && done == size);
    }
};

LRESULT AskMain(WPARAM code, const void* record = nullptr)
{
    HWND main = ModGetMainWindow();
    return main ? SendMessageA(main, GXM_WORKSPACE, code, reinterpret_cast<LPARAM>(record)) : 0;
}

WORKSPACEHEADER CurrentHeader()
{
    WORKSPACEHEADER h{};
    h.signature = static_cast<int32_t>(AskMain(WSQ_SIGNATURE));
    memcpy(h.magic, kMagic, sizeof h.magic);
    h.version = kWorkspaceVersion;
    h.dataVersion = static_cast<int32_t>(AskMain(WSQ_DATAVERSION));
    h.blockSize = static_cast<uint16_t>(AskMain(WSQ_BLOCKSIZE));
    return h;
}

struct SavedWindow {
    WORKSPACEWINDOW head;
    std::vector<BYTE> state;
};

bool SaveWindows(HWND desk, std::vector<SavedWindow>* windows)
{
    HWND top = desk ? GetWindow(desk, GW_CHILD) : nullptr;
    for (HWND w = top ? GetWindow(top, GW_HWNDLAST) : nullptr; w; w = GetWindow(w, GW_HWNDPREV)) {
        SavedWindow s{};
        s.state.resize(static_cast<uint16_t>(SendMessageA(w, GXM_WORKSPACE, WSQ_SIZE, 0)));
        WORKSPACESAVE record{0, 0, 0, s.state.empty() ? nullptr : s.state.data()};
        if (SendMessageA(w, GXM_WORKSPACE, WSQ_IDENTITY, reinterpret_cast<LPARAM>(&record)) != 0) continue;
        s.head = {WinGetId(w),   WinGetTemplateId(w), record.first,
                  record.second, record.third,        static_cast<uint16_t>(s.state.size())};
        windows->push_back(std::move(s));
    }
    return true;
}

} // namespace

int WorkspaceSave(const char* path) noexcept
{
    try {
        WORKSPACEHEADER header = CurrentHeader();
        std::vector<BYTE> block(header.blockSize);
        if (!block.empty()) {
            WORKSPACEBLOCK record{block.data()};
            if (AskMain(WSQ_FILLBLOCK, &record) != 0) return -1;
        }
        // The windows are asked first: the header's count is theirs.
        std::vector<SavedWindow> windows;
        SaveWindows(ModGetDeskWindow(), &windows);
        header.windows = static_cast<uint16_t>(windows.size());
        File f;
        if (FileCreate(path, 0, 0) != 0 || FileOpen(path, &f.h, FILEOPEN_EXCLUSIVE) != 0) return -1;
        bool ok = f.Write(&header, sizeof header) && f.Write(block.data(), static_cast<DWORD>(block.size()));
        for (size_t i = 0; ok && i < windows.size(); ++i)
            ok = f.Write(&windows[i].head, sizeof windows[i].head) &&
                 f.Write(windows[i].state.data(), static_cast<DWORD>(windows[i].state.size()));
        return ok ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

int WorkspaceRestore(const char* path) noexcept
{
    int result = -1;
    try {
        File f;
        WORKSPACEHEADER stored{};
        if (FileOpen(path, &f.h, FILEOPEN_EXCLUSIVE) == 0 && f.Read(&stored, sizeof stored)) {
            WORKSPACEHEADER now = CurrentHeader();
            if (stored.signature == now.signature && memcmp(stored.magic, kMagic, sizeof kMagic) == 0 &&
                stored.version == kWorkspaceVersion && stored.dataVersion == now.dataVersion &&
                stored.blockSize == now.blockSize) {
                std::vector<BYTE> block(stored.blockSize);
                bool ok = f.Read(block.data(), static_cast<DWORD>(block.size()));
                if (ok && !block.empty()) {
                    WORKSPACEBLOCK record{block.data()};
                    ok = AskMain(WSQ_APPLYBLOCK, &record) == 0;
                }
                for (uint16_t i = 0; ok && i < stored.windows; ++i) {
                    WORKSPACEWINDOW head;
                    std::vector<BYTE> state;
                    ok = f.Read(&head, sizeof head);
                    if (ok) state.resize(head.size);
                    ok = ok && f.Read(state.data(), head.size);
                    if (!ok) break;
                    WORKSPACEREOPEN record{head.windowId, head.templateId,
                                           head.first,    head.second,
                                           head.third,    state.empty() ? nullptr : state.data()};
                    ok = AskMain(WSQ_REOPEN, &record) == 0;
                }
                if (ok) result = 0;
            }
        }
    } catch (...) {
        result = -1;
    }
    WorkspaceShowHidden(ModGetDeskWindow());
    return result;
}

void WorkspaceShowHidden(HWND desk) noexcept
{
    HWND top = desk ? GetWindow(desk, GW_CHILD) : nullptr;
    for (HWND w = top ? GetWindow(top, GW_HWNDLAST) : nullptr; w; w = GetWindow(w, GW_HWNDPREV))
        if (!IsWindowVisible(w)) ShowWindow(w, SW_SHOWNORMAL);
}
