// Process-wide Internet services: one access handle whose connection
// progress becomes short texts sent to a target window (the status bar's
// SB_SETTEXTA), the server's last response shown on a failure, the
// connection check and the opening of links in the browser.
#pragma once

#include <windows.h>

short NetOpen(HWND target, short value) noexcept;
short NetClose() noexcept;
// 0 when the server's last response was shown, -1 when none could be.
short NetReportResponse() noexcept;
// 1 when the Internet features may be used.
short NetCheckConnection() noexcept;
// 0, or the code of the navigation's failure.
short NetOpenUrl(const char* url) noexcept;
// The string id of a connection status's text, 0 when it has none.
UINT NetStatusTextId(DWORD status) noexcept;
// What the status callback does with one status (for the tests too).
void NetOnStatus(DWORD status) noexcept;
