// Internet access handle, status texts and links (see net.h).
#include "gxtk/files/net.h"

#include <cstring>
#include <vector>

#include <commctrl.h>
#include <objbase.h>
#include <wininet.h>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "gxtk/base/message.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/restext.h"
#include "gxtk/ids.h"
#include "gxtk/toolkit.h"

using namespace GXCore::ErrCodes;

namespace {

constexpr int kUrlMax = 4096;

HINTERNET Access = nullptr;
HWND Target = nullptr;
short TargetValue = 0;

void CALLBACK StatusCallback(HINTERNET, DWORD_PTR, DWORD status, LPVOID, DWORD)
{
    GxProcGuard("StatusCallback", [&] { NetOnStatus(status); });
}

} // namespace

UINT NetStatusTextId(DWORD status) noexcept
{
    switch (status) {
    case INTERNET_STATUS_RESOLVING_NAME:
        return IDS_NET_RESOLVING;
    case INTERNET_STATUS_NAME_RESOLVED:
        return IDS_NET_RESOLVED;
    case INTERNET_STATUS_CONNECTING_TO_SERVER:
        return IDS_NET_CONNECTING;
    case INTERNET_STATUS_CONNECTED_TO_SERVER:
        return IDS_NET_CONNECTED;
    case INTERNET_STATUS_SENDING_REQUEST:
        return IDS_NET_SENDING;
    case INTERNET_STATUS_RECEIVING_RESPONSE:
        return IDS_NET_RECEIVING;
    case INTERNET_STATUS_CLOSING_CONNECTION:
        return IDS_NET_CLOSING;
    case INTERNET_STATUS_CONNECTION_CLOSED:
        return IDS_NET_CLOSED;
    default:
        return 0;
    }
}

void NetOnStatus(DWORD status) noexcept
{
    UINT id = NetStatusTextId(status);
    if (!id || !Target) return;
    char text[256] = {};
    if (!ResLoadString(nullptr, id, text, sizeof text)) return;
    SendMessageA(Target, SB_SETTEXTA, static_cast<WPARAM>(static_cast<LONG_PTR>(TargetValue)),
                 reinterpret_cast<LPARAM>(text));
}

short NetReportResponse() noexcept
{
    DWORD error = 0, length = 0;
    if (InternetGetLastResponseInfoA(&error, nullptr, &length) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return -1;
    std::vector<char> text;
    if (GXCore::Boundary([&] { text.assign(length + 1, 0); })) return -1;
    DWORD size = length + 1;
    if (!InternetGetLastResponseInfoA(&error, text.data(), &size)) return -1;
    MsgShow(nullptr, GXERR_HTTPTEXT, IDMT_BASE, text.data());
    return 0;
}

short NetOpen(HWND target, short value) noexcept
{
    Target = target;
    TargetValue = value;
    char agent[256] = {};
    ResLoadString(nullptr, IDS_NET_AGENT, agent, sizeof agent);
    HINTERNET h = InternetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!h) {
        DWORD error = GetLastError();
        return NetReportResponse() == 0 ? 0 : GXCore::CvtPlatformCode(error);
    }
    Access = h;
    InternetSetStatusCallbackA(Access, StatusCallback);
    return 0;
}

short NetClose() noexcept
{
    if (!Access) return 0;
    HINTERNET h = Access;
    Access = nullptr;
    InternetSetStatusCallbackA(h, nullptr);
    if (!InternetCloseHandle(h)) {
        NetReportResponse();
        return GXERR_UNKNOWN;
    }
    return 0;
}

short NetCheckConnection() noexcept
{
    // Callers only need "may be used": the checks run, their outcome does
    // not decide.
    InternetCheckConnectionA(nullptr, 0, 0);
    return 1;
}

short NetOpenUrl(const char* url) noexcept
{
    if (!url) return GXERR_SUBSCRIPT;
    WCHAR wide[kUrlMax + 1] = {};
    if (!MultiByteToWideChar(CP_ACP, 0, url, -1, wide, kUrlMax)) wide[kUrlMax] = 0;
    // Loaded on use: a system without the hyperlink library still starts.
    using NAVIGATE = HRESULT(WINAPI*)(IUnknown*, LPCWSTR);
    HMODULE hlink = LoadLibraryA("hlink.dll");
    auto navigate = hlink ? reinterpret_cast<NAVIGATE>(
                                reinterpret_cast<void*>(GetProcAddress(hlink, "HlinkNavigateString")))
                          : nullptr;
    HRESULT hr = navigate ? navigate(nullptr, wide) : HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
    if (hlink) FreeLibrary(hlink);
    return SUCCEEDED(hr) ? 0 : GXCore::CvtPlatformCode(static_cast<unsigned int>(hr));
}
