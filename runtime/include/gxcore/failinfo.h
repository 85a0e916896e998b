// The one failure object of the suite and its throw helpers.
//
// Inside a library a failure travels as a thrown GXCore::FAILINFO; at every
// exported boundary it is caught and turned into its 16-bit code.
#pragma once

#include <exception>

#include "gxcoreapi.h"

struct IErrorInfo;
class _com_error;

namespace GXCore {

class GXCORE_API FAILINFO {
public:
    FAILINFO();
    FAILINFO(short code, short msg);
    FAILINFO(short code, short msg, short cls, unsigned short field, const char* text);
    explicit FAILINFO(unsigned int systemCode);
    explicit FAILINFO(const std::exception& e);
    explicit FAILINFO(const _com_error& e);
    FAILINFO(const FAILINFO& other);
    FAILINFO& operator=(const FAILINFO& other);
    virtual ~FAILINFO();

    short GetErreur() const { return m_code; }
    short GetMsg() const { return m_msg; }
    short GetClass() const { return m_class; }
    unsigned short GetField() const { return m_field; }
    const char* GetText() const { return m_text; }
    int IsComErr() const { return m_class == 1 ? 1 : 0; }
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

// Failure classes.
enum : short { FAILCLASS_ERROR = 0, FAILCLASS_COM = 1, FAILCLASS_FIELD = 2, FAILCLASS_COHER = 3 };

// Platform code (Win32 error, HRESULT, exception code) to the suite's code:
// the low word read as signed s gives -s - 3000, kept in 16 bits.
GXCORE_API short CvtPlatformCode(unsigned int systemCode);

}  // namespace GXCore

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
