// The owner window of the lists under test: a plain frame on the button face
// whose answers each test sets.
//
//   gxtest::ListOwner answers;
//   answers.requests = [&](HWND, short id, LPARAM lp) -> std::optional<LRESULT> { ... };
//   answers.scrollsTo = kListId;
//   HWND owner = answers.Create(desk, WS_CHILD | WS_VISIBLE, 10, 10, 400, 300, gxtest::GuiFont());
//
// A list request (GXM_COMMAND) goes to `requests`; one it does not answer gets the
// list's default answer (ListDefSourceProc). Any other message goes to
// `messages`, then to the owner's own handling (the font it keeps, the scroll
// messages of its bars handed to the list), then to DefWindowProc.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <windows.h>

namespace gxtest {

inline HFONT GuiFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

class ListOwner {
public:
    // A request of list `id`, its record at `request`; nullopt: the default answer.
    using Requests = std::function<std::optional<LRESULT>(HWND owner, short id, LPARAM request)>;
    // Any other message; nullopt: the owner's own handling.
    using Messages = std::function<std::optional<LRESULT>(HWND owner, UINT msg, WPARAM wp, LPARAM lp)>;

    ListOwner() = default;
    ListOwner(const ListOwner&) = delete;
    ListOwner& operator=(const ListOwner&) = delete;
    // Its windows still open are destroyed.
    ~ListOwner();

    // A window answering as this owner does; with a font, WM_SETFONT gives it.
    HWND Create(HWND parent, DWORD style, int x, int y, int width, int height, HFONT font = nullptr);

    Requests requests;
    Messages messages;
    // The child list that takes the scroll messages of the owner's bars (0: none).
    int scrollsTo = 0;
    // Keeps the font WM_SETFONT gives and answers WM_GETFONT with it.
    bool keepsFont = false;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Answer(HWND h, UINT msg, WPARAM wp, LPARAM lp);

    std::vector<HWND> windows_; // open, in creation order
    HFONT font_ = nullptr;
};

} // namespace gxtest
