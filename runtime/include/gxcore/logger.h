// Diagnostic log: when enabled, the process's standard output stream
// (std::cout) goes into a text file beside the program.
#pragma once

#include "gxcoreapi.h"

namespace GXCore {

class CSHAREOBJECT;

class GXCORE_API CLOGMANAGER {
public:
    // on != 0: opens "<program path without extension>.out" in append mode
    // and makes it the buffer of std::cout; 0: closes it and gives std::cout
    // its own buffer back. Never fails towards the caller.
    static void Enable(int on);
    // Opens path in append mode instead and marks the log enabled; std::cout
    // writes there only when Enable redirected it before.
    static void SetLogFile(const char* path);
    static int IsEnable();
};

// A named logger; the library's loggers write nothing.
template <class T> class CLOGGER {
public:
    explicit CLOGGER(const char* message = nullptr);
    CLOGGER(const CLOGGER& other);
    CLOGGER& operator=(const CLOGGER& other);
    virtual ~CLOGGER();

    CLOGGER& operator<<(char c);

protected:
    const char* GetMessageA() const;
    void PrintStartLine();

private:
    const char* m_message; // not owned
    int m_flag;
};

extern template class GXCORE_API CLOGGER<CSHAREOBJECT>;

} // namespace GXCore
