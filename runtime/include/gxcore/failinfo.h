// The one failure object of the suite and its throw helpers.
//
// Inside a library a failure travels as a thrown GXCore::FAILINFO; at every
// exported boundary it is caught and turned into its 16-bit code (see
// boundary.h). The codes and their messages are in errcodes.h.
#pragma once

#include <exception>

#include "gxcoreapi.h"

struct IErrorInfo;
class _com_error;

namespace GXCore {

// Failure classes.
enum : short { FAILCLASS_ERROR = 0, FAILCLASS_COM = 1, FAILCLASS_FIELD = 2, FAILCLASS_COHER = 3 };

class GXCORE_API FAILINFO {
public:
    // No error: every boundary starts with one.
    FAILINFO();
    FAILINFO(short code, short msg);
    // The text, when not null, is copied.
    FAILINFO(short code, short msg, short cls, unsigned short field, const char* text);
    // Platform failure (Win32 error, HRESULT, structured-exception code):
    // code and message are the converted code, the system code is kept.
    explicit FAILINFO(unsigned int systemCode);
    // Code and message from the most specific standard type of e.
    explicit FAILINFO(const std::exception& e);
    // Class 1: HRESULT, a reference to its error information and its text.
    explicit FAILINFO(const _com_error& e);
    // Copies everything but the COM error information.
    FAILINFO(const FAILINFO& other);
    // Copies everything, the COM error information included.
    FAILINFO& operator=(const FAILINFO& other);
    virtual ~FAILINFO();

    short GetErreur() const { return m_code; }
    short GetMsg() const { return m_msg; }
    short GetClass() const { return m_class; }
    unsigned short GetField() const { return m_field; }
    const char* GetText() const { return m_text; }
    int IsComErr() const { return m_class == FAILCLASS_COM ? 1 : 0; }
    // One more reference for the caller to release; null when none.
    IErrorInfo* GetErrorInfo() const;
    unsigned int _exception_code() const { return m_systemCode; }

private:
    short m_code = 0;
    short m_msg = 0;
    unsigned int m_systemCode = 0;
    IErrorInfo* m_errorInfo = nullptr;
    short m_class = 0;
    unsigned short m_field = 0;
    char* m_text = nullptr;
};

// Platform code (Win32 error, HRESULT, exception code) to the suite's code:
// the low word read as signed s gives -s - 3000, kept in 16 bits.
GXCORE_API short CvtPlatformCode(unsigned int systemCode);

// Loads the text of message number msg (string msg read as unsigned 16-bit)
// from the run-time library's string table into buf as ANSI text. Returns
// its length, 0 (and an empty buf) when the library has no such message.
GXCORE_API int LoadFailText(short msg, char* buf, int size);

// Structured-exception translation. The translator is process-wide; it only
// acts on faults raised by code of the main program or of a registered
// module (other code was not built to be unwound from a faulting
// instruction). The run-time library registers the program and itself;
// every module of the framework registers its image at process attach.
GXCORE_API void SETranslatorInstall(void* module);
GXCORE_API void SETranslatorRemove(void* module);

// The one way a library throws a code. The message number is the code
// itself; only a failure already shown to the user carries message 0.
// Unlike Fail, code 0 throws too.
[[noreturn]] GXCORE_API void ThrowFail(short code);
// The same with a text kept in the failure (class error).
[[noreturn]] GXCORE_API void ThrowFail(short code, const char* text);

} // namespace GXCore

extern "C" {
GXCORE_API void Fail(short code, short msg);
GXCORE_API void FailNull(const void* p);
GXCORE_API void FailNullPtr(const void* p);
GXCORE_API void FailOSErr(short status);
GXCORE_API void FailCbErr(short status);
GXCORE_API void FailTRUE(int condition);
GXCORE_API void FailFALSE(int condition);
GXCORE_API void FailLastError(int result);
GXCORE_API void FailOLEErr(long hr);
GXCORE_API void FailCoherFieldErr(short code, short field, const char* text);
GXCORE_API void FailCoherErr(short code, const char* text);
}
