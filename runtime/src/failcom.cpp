// GXCore::FAILINFO built from a COM error object, with its text.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>

#include <comdef.h>

#include "gxcore/failinfo.h"

namespace GXCore {

namespace {

std::wstring ErrorInfoDescription(IErrorInfo* info)
{
    std::wstring text;
    BSTR desc = nullptr;
    if (info && SUCCEEDED(info->GetDescription(&desc)) && desc) text.assign(desc, SysStringLen(desc));
    SysFreeString(desc);
    return text;
}

// The system's message for hr, without its trailing line break; when the
// system has none, the same fallback texts as the COM support classes.
std::wstring SystemMessage(HRESULT hr)
{
    wchar_t* buf = nullptr;
    DWORD len = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(hr), LANG_USER_DEFAULT, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::wstring text;
    if (len && buf) {
        text.assign(buf, len);
        while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    }
    LocalFree(buf);
    if (!text.empty()) return text;

    wchar_t fallback[64];
    unsigned long code = static_cast<unsigned long>(hr);
    if (code >= 0x80040201UL && code <= 0x8004FFFFUL)
        swprintf(fallback, 64, L"IDispatch error #%d", static_cast<int>((code & 0xFFFF) - 0x200));
    else
        swprintf(fallback, 64, L"Unknown error 0x%0lX", code);
    return fallback;
}

char* ToAnsiCopy(const std::wstring& text)
{
    if (text.empty()) return nullptr;
    int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return nullptr;
    char* copy = static_cast<char*>(malloc(n));
    if (!copy) throw std::bad_alloc();
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, copy, n, nullptr, nullptr);
    return copy;
}

} // namespace

FAILINFO::FAILINFO(const _com_error& e) : FAILINFO(static_cast<unsigned int>(e.Error()))
{
    m_class = FAILCLASS_COM;
    m_errorInfo = e.ErrorInfo(); // already counted for us
    std::wstring text = ErrorInfoDescription(m_errorInfo);
    if (text.empty()) text = SystemMessage(e.Error());
    m_text = ToAnsiCopy(text);
}

} // namespace GXCore
