#include <cstring>
#include <functional>
#include <future>
#include <ios>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <typeinfo>
#include <vector>

#include <windows.h>

#include <comdef.h>
#include <gtest/gtest.h>
#include <objbase.h>

#include "gxcore/boundary.h"
#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"

using GXCore::FAILINFO;

namespace {

struct Expected {
    short code, msg, cls;
    unsigned short field;
    const char* text;
    unsigned int systemCode;
};

struct HelperCase {
    const char* name;
    std::function<void()> call;
    bool throws;
    Expected e;
};

void ExpectFailure(const FAILINFO& f, const Expected& e, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(f.GetErreur(), e.code);
    EXPECT_EQ(f.GetMsg(), e.msg);
    EXPECT_EQ(f.GetClass(), e.cls);
    EXPECT_EQ(f.GetField(), e.field);
    EXPECT_EQ(f._exception_code(), e.systemCode);
    if (e.text)
        EXPECT_STREQ(f.GetText(), e.text);
    else
        EXPECT_EQ(f.GetText(), nullptr);
    EXPECT_EQ(f.GetErrorInfo(), nullptr);
}

int g_something = 0;

} // namespace

TEST(FailHelpers, EachHelperThrowsExactlyItsFailure)
{
    const Expected none{};
    const HelperCase cases[] = {
        {"Fail 0", [] { Fail(0, 25); }, false, none},
        {"Fail -2430", [] { Fail(-2430, 0); }, true, {-2430, 0, 0, 0, nullptr, 0}},
        {"FailNull ptr", [] { FailNull(&g_something); }, false, none},
        {"FailNull null", [] { FailNull(nullptr); }, true, {-100, -100, 0, 0, nullptr, 0}},
        {"FailNullPtr null", [] { FailNullPtr(nullptr); }, true, {-100, -100, 0, 0, nullptr, 0}},
        {"FailNullPtr ptr", [] { FailNullPtr(&g_something); }, false, none},
        {"FailOSErr 0", [] { FailOSErr(0); }, false, none},
        {"FailOSErr 1", [] { FailOSErr(1); }, true, {1, 1, 0, 0, nullptr, 0}},
        {"FailOSErr -3002", [] { FailOSErr(-3002); }, true, {-3002, -3002, 0, 0, nullptr, 0}},
        {"FailCbErr 0", [] { FailCbErr(0); }, false, none},
        {"FailCbErr 1", [] { FailCbErr(1); }, false, none},
        {"FailCbErr -2607", [] { FailCbErr(-2607); }, true, {-2607, -2607, 0, 0, nullptr, 0}},
        {"FailCbErr 2", [] { FailCbErr(2); }, true, {2, 2, 0, 0, nullptr, 0}},
        {"FailTRUE 5", [] { FailTRUE(5); }, true, {1, 0, 0, 0, nullptr, 0}},
        {"FailTRUE 0", [] { FailTRUE(0); }, false, none},
        {"FailFALSE 0", [] { FailFALSE(0); }, true, {1, 0, 0, 0, nullptr, 0}},
        {"FailFALSE 3", [] { FailFALSE(3); }, false, none},
        {"FailOLEErr S_OK", [] { FailOLEErr(0); }, false, none},
        // Success codes pass even with a non-zero low word; failures fail
        // even with a zero low word.
        {"FailOLEErr S_FALSE", [] { FailOLEErr(1); }, false, none},
        {"FailOLEErr 0x80040000",
         [] { FailOLEErr(static_cast<long>(0x80040000)); },
         true,
         {-3000, -3000, 0, 0, nullptr, 0x80040000}},
        {"FailOLEErr E_INVALIDARG",
         [] { FailOLEErr(static_cast<long>(0x80070057)); },
         true,
         {-3087, -3087, 0, 0, nullptr, 0x80070057}},
        {"FailLastError ok", [] { FailLastError(1); }, false, none},
        {"FailLastError 2",
         [] {
             SetLastError(ERROR_FILE_NOT_FOUND);
             FailLastError(0);
         },
         true,
         {-3002, -3002, 0, 0, nullptr, 0}},
        {"FailLastError 32",
         [] {
             SetLastError(ERROR_SHARING_VIOLATION);
             FailLastError(0);
         },
         true,
         {-3032, -3032, 0, 0, nullptr, 0}},
        {"FailCoherFieldErr 0", [] { FailCoherFieldErr(0, 3, "x"); }, false, none},
        {"FailCoherFieldErr",
         [] { FailCoherFieldErr(-2621, 7, "Champ obligatoire"); },
         true,
         {-2621, -2621, 2, 7, "Champ obligatoire", 0}},
        {"FailCoherFieldErr null text",
         [] { FailCoherFieldErr(-2619, 2, nullptr); },
         true,
         {-2619, -2619, 2, 2, nullptr, 0}},
        {"FailCoherErr 0", [] { FailCoherErr(0, "x"); }, false, none},
        {"FailCoherErr",
         [] { FailCoherErr(-2621, "Total faux"); },
         true,
         {-2621, -2621, 3, 0, "Total faux", 0}},
        {"FailCoherErr empty text", [] { FailCoherErr(-2621, ""); }, true, {-2621, -2621, 3, 0, "", 0}},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            EXPECT_FALSE(c.throws) << c.name << ": returned";
        } catch (const FAILINFO& f) {
            EXPECT_TRUE(c.throws) << c.name << ": threw " << f.GetErreur();
            ExpectFailure(f, c.e, c.name);
        }
    }
}

TEST(FailInfo, PlatformCodeRule)
{
    const struct {
        unsigned int platform;
        short code;
    } cases[] = {
        {2, -3002},          {5, -3005},          {0x80070057, -3087}, {0x80004005, -19389},
        {0xC0000005, -3005}, {0xC0000094, -3148}, {0x8000FFFF, -2999}, {0, -3000},
        {0x80040000, -3000}, {1, -3001},          {0x7FFF, 29769},     {0x8000, 29768},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GXCore::CvtPlatformCode(c.platform), c.code) << std::hex << c.platform;
        FAILINFO f(c.platform);
        ExpectFailure(f, {c.code, c.code, 0, 0, nullptr, c.platform}, "platform failure");
    }
}

TEST(FailInfo, PlatformFailureNeverReadsAsSuccess)
{
    EXPECT_EQ(GXCore::CvtPlatformCode(0x8007F448), 0);
    FAILINFO f(0x8007F448u);
    EXPECT_EQ(f.GetErreur(), GXCore::GXERR_UNKNOWN);
    EXPECT_EQ(f._exception_code(), 0x8007F448u);
}

namespace {
struct OwnException : std::exception {};
struct OwnLengthError : std::length_error {
    OwnLengthError() : std::length_error("own") {}
};
} // namespace

TEST(FailInfo, StandardExceptionsByMostSpecificType)
{
    const struct {
        const char* name;
        std::function<void()> raise;
        short code;
    } cases[] = {
        {"bad_alloc", [] { throw std::bad_alloc(); }, -100},
        {"bad_array_new_length", [] { throw std::bad_array_new_length(); }, -100},
        {"bad_exception", [] { throw std::bad_exception(); }, 120},
        {"bad_cast", [] { throw std::bad_cast(); }, 121},
        {"bad_typeid", [] { throw std::bad_typeid(); }, 123},
        {"ios_base::failure", [] { throw std::ios_base::failure("io"); }, 124},
        {"range_error", [] { throw std::range_error("r"); }, 125},
        {"overflow_error", [] { throw std::overflow_error("o"); }, 126},
        {"underflow_error", [] { throw std::underflow_error("u"); }, 127},
        {"runtime_error", [] { throw std::runtime_error("rt"); }, 128},
        {"system_error", [] { throw std::system_error(std::make_error_code(std::errc::io_error)); }, 128},
        {"length_error", [] { throw std::length_error("l"); }, 129},
        {"derived length_error", [] { throw OwnLengthError(); }, 129},
        {"string::reserve", [] { std::string().reserve(std::string().max_size() + 1); }, 129},
        {"domain_error", [] { throw std::domain_error("d"); }, 130},
        {"out_of_range", [] { throw std::out_of_range("oor"); }, 131},
        {"vector::at", [] { std::vector<int>(2).at(5); }, 131},
        {"invalid_argument", [] { throw std::invalid_argument("ia"); }, 132},
        {"stoi", [] { (void)std::stoi("abc"); }, 132},
        {"logic_error", [] { throw std::logic_error("le"); }, 133},
        {"future_error", [] { throw std::future_error(std::future_errc::no_state); }, 133},
        {"own exception", [] { throw OwnException(); }, 134},
        {"bad_function_call", [] { std::function<void()>()(); }, 134},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.name << " not thrown";
        } catch (const std::exception& e) {
            FAILINFO f(e);
            ExpectFailure(f, {c.code, c.code, 0, 0, nullptr, 0}, c.name);
            EXPECT_EQ(GXCore::Boundary([&] { c.raise(); }), c.code) << c.name;
        }
    }
}

namespace {

// Error information with a known description, counted so that the test can
// see every reference taken and released.
IErrorInfo* MakeErrorInfo(const wchar_t* description)
{
    ICreateErrorInfo* create = nullptr;
    if (FAILED(CreateErrorInfo(&create))) return nullptr;
    create->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo* info = nullptr;
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    create->Release();
    return info;
}

ULONG RefCount(IUnknown* p)
{
    p->AddRef();
    return p->Release();
}

} // namespace

TEST(FailInfo, ComErrorCopyAndAssignment)
{
    IErrorInfo* info = MakeErrorInfo(L"Accès refusé par le serveur");
    ASSERT_NE(info, nullptr);
    ULONG base = RefCount(info);
    {
        _com_error com(static_cast<HRESULT>(0x80070005), info, true);
        FAILINFO f(com);
        EXPECT_EQ(f.GetClass(), 1);
        EXPECT_EQ(f.IsComErr(), 1);
        EXPECT_EQ(f.GetErreur(), -3005);
        EXPECT_EQ(f.GetMsg(), -3005);
        EXPECT_EQ(f._exception_code(), 0x80070005u);
        EXPECT_EQ(f.GetField(), 0);
        EXPECT_STREQ(f.GetText(), "Acc\xE8s refus\xE9 par le serveur");
        IErrorInfo* got = f.GetErrorInfo();
        EXPECT_EQ(got, info);
        if (got) got->Release();

        FAILINFO copy(f); // the copy does not carry the COM information
        EXPECT_EQ(copy.IsComErr(), 1);
        EXPECT_EQ(copy.GetErrorInfo(), nullptr);
        EXPECT_STREQ(copy.GetText(), f.GetText());
        EXPECT_NE(copy.GetText(), f.GetText());
        EXPECT_EQ(copy._exception_code(), 0x80070005u);

        FAILINFO assigned(-2000, -2000, 3, 0, "ancien texte");
        assigned = f; // assignment does
        EXPECT_EQ(assigned.GetClass(), 1);
        EXPECT_STREQ(assigned.GetText(), f.GetText());
        got = assigned.GetErrorInfo();
        EXPECT_EQ(got, info);
        if (got) got->Release();

        assigned = FAILINFO(-2607, -2607); // and drops it again
        EXPECT_EQ(assigned.GetErrorInfo(), nullptr);
        EXPECT_EQ(assigned.GetText(), nullptr);
    }
    EXPECT_EQ(RefCount(info), base); // every reference given back
    info->Release();
}

TEST(FailInfo, ComErrorTextWithoutDescription)
{
    const struct {
        HRESULT hr;
        const char* text; // null: the system's message, whatever it says
    } cases[] = {
        {static_cast<HRESULT>(0x80040201), "IDispatch error #1"},
        {static_cast<HRESULT>(0x8004FFFF), "IDispatch error #65023"},
        {static_cast<HRESULT>(0x8FFF1234), "Unknown error 0x8FFF1234"},
        {E_OUTOFMEMORY, nullptr},
    };
    for (const auto& c : cases) {
        FAILINFO f{_com_error(c.hr)};
        EXPECT_EQ(f.GetClass(), 1);
        EXPECT_EQ(f._exception_code(), static_cast<unsigned int>(c.hr));
        EXPECT_EQ(f.GetErreur(), GXCore::CvtPlatformCode(c.hr));
        EXPECT_EQ(f.GetErrorInfo(), nullptr);
        ASSERT_NE(f.GetText(), nullptr);
        if (c.text) {
            EXPECT_STREQ(f.GetText(), c.text);
        } else {
            size_t len = strlen(f.GetText());
            ASSERT_GT(len, 0u);
            EXPECT_NE(f.GetText()[len - 1], '\n');
            EXPECT_NE(f.GetText()[len - 1], '\r');
        }
    }
}

TEST(FailInfo, ValueSemantics)
{
    FAILINFO empty;
    EXPECT_EQ(empty.GetErreur(), 0);
    EXPECT_EQ(empty.GetMsg(), 0);
    EXPECT_EQ(empty.GetClass(), 0);
    EXPECT_EQ(empty.GetText(), nullptr);
    EXPECT_EQ(empty._exception_code(), 0u);
    EXPECT_EQ(empty.IsComErr(), 0);

    FAILINFO withText(-2621, -2621, 2, 4, "Quantit\xE9");
    FAILINFO& self = withText;
    withText = self;
    EXPECT_EQ(withText.GetErreur(), -2621);
    EXPECT_EQ(withText.GetField(), 4);
    EXPECT_STREQ(withText.GetText(), "Quantit\xE9");

    FAILINFO copy(withText);
    EXPECT_NE(copy.GetText(), withText.GetText()); // copies never share the text
    EXPECT_STREQ(copy.GetText(), withText.GetText());

    withText = FAILINFO(-2000, 0);
    EXPECT_EQ(withText.GetText(), nullptr);
    EXPECT_EQ(withText.GetClass(), 0);
    EXPECT_EQ(withText.GetField(), 0);
    EXPECT_STREQ(copy.GetText(), "Quantit\xE9");

    FAILINFO emptyText(-2621, -2621, 3, 0, "");
    ASSERT_NE(emptyText.GetText(), nullptr);
    EXPECT_STREQ(emptyText.GetText(), "");
}

TEST(Boundary, TurnsFailuresIntoCodes)
{
    EXPECT_EQ(GXCore::Boundary([] {}), 0);
    EXPECT_EQ(GXCore::Boundary([] { return static_cast<short>(1); }), 1);
    EXPECT_EQ(GXCore::Boundary([] { FailCbErr(-2607); }), -2607);
    EXPECT_EQ(GXCore::Boundary([]() -> short { throw std::overflow_error("x"); }), 126);

    GXCore::FAILINFO fail;
    EXPECT_EQ(GXCore::Boundary(fail, [] { FailCoherFieldErr(-2621, 9, "Prix"); }), -2621);
    EXPECT_EQ(fail.GetField(), 9);
    EXPECT_STREQ(fail.GetText(), "Prix");

    // Anything else is an unknown failure: nothing leaves the boundary.
    EXPECT_EQ(GXCore::Boundary([] { throw 42; }), GXCore::GXERR_UNKNOWN);
}
