// The diagnostic log switch and the (silent) named logger.
#include "gxcore/logger.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "gxcore/shareobj.h"

namespace GXCore {
namespace {

struct LOGSTATE {
    std::ofstream file;
    int enabled = 0;
    std::streambuf* coutBuffer = nullptr; // std::cout's own buffer while redirected

    // std::cout outlives this library: it must not keep a buffer that is
    // destroyed with us.
    ~LOGSTATE() { RestoreCout(); }

    void RestoreCout()
    {
        if (!coutBuffer) return;
        std::cout.flush();
        std::cout.rdbuf(coutBuffer);
        coutBuffer = nullptr;
    }

    void Open(const std::string& path)
    {
        if (file.is_open()) file.close();
        file.clear();
        file.open(path, std::ios::out | std::ios::app);
    }
};

LOGSTATE g_log;

// The program's path with its extension replaced by ".out"; a "." in a
// folder name is not an extension.
std::string LogPathOfProgram()
{
    char path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    FailLastError(length != 0 && length < sizeof path);
    std::string result(path, length);
    size_t dot = result.find_last_of('.');
    size_t slash = result.find_last_of("\\/");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) result.resize(dot);
    return result + ".out";
}

} // namespace

void CLOGMANAGER::Enable(int on)
{
    try {
        if ((on != 0) != (g_log.enabled != 0)) {
            if (on) {
                g_log.Open(LogPathOfProgram());
                if (!g_log.coutBuffer) g_log.coutBuffer = std::cout.rdbuf();
                std::cout.rdbuf(g_log.file.rdbuf());
            } else {
                g_log.RestoreCout();
                g_log.file.close();
            }
        }
    } catch (const FAILINFO&) {
    } catch (const std::exception&) {
    }
    g_log.enabled = on;
}

void CLOGMANAGER::SetLogFile(const char* path)
{
    try {
        if (path) {
            std::cout.flush();
            g_log.Open(path);
        }
    } catch (const FAILINFO&) {
    } catch (const std::exception&) {
    }
    g_log.enabled = 1;
}

int CLOGMANAGER::IsEnable()
{
    return g_log.enabled;
}

// ---- CLOGGER ---------------------------------------------------------------

template <class T> CLOGGER<T>::CLOGGER(const char* message) : m_message(message), m_flag(1) {}

template <class T> CLOGGER<T>::CLOGGER(const CLOGGER& other) : m_message(other.m_message), m_flag(1) {}

template <class T> CLOGGER<T>& CLOGGER<T>::operator=(const CLOGGER& other)
{
    m_message = other.m_message;
    m_flag = other.m_flag;
    return *this;
}

template <class T> CLOGGER<T>::~CLOGGER() = default;

template <class T> CLOGGER<T>& CLOGGER<T>::operator<<(char)
{
    return *this;
}

template <class T> const char* CLOGGER<T>::GetMessageA() const
{
    return m_message;
}

template <class T> void CLOGGER<T>::PrintStartLine() {}

template class CLOGGER<CSHAREOBJECT>;

} // namespace GXCore
