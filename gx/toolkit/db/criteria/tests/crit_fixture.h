// The criteria tests' dictionary (dict_test.gxres), arrays built row by
// row, a fixed today, and a main window that answers the report requests
// through the test's handler and keeps the requests it saw.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "db/criteria/crit_internal.h"
#include "gxtk/base/procguard.h"
#include "gxtk/base/ressearch.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/messages.h"

namespace crittest {

constexpr int16_t kDict = 9500;
constexpr int16_t kFileClients = 9501, kFileInvoices = 9502, kFileLostField = 9503, kFileNoDefaults = 9504;
constexpr int16_t kSet = DICT_SET_COMMERCIAL;
constexpr uint16_t kClients = 0x2A00, kInvoices = 0x2B00;
// Clients: list 0; invoices: list 1.
constexpr uint16_t kCode = 0x2A01, kCreated = 0x2A05, kCategory = 0x2A07;
constexpr uint16_t kNumber = 0x2B01, kDue = 0x2B02, kFree3 = 0x2B03;

inline CRITERION Crit(int16_t list, int16_t field, const char* group, const char* from = "",
                      const char* to = "", int16_t connector = CRIT_AND)
{
    CRITERION c{};
    c.fieldList = list;
    c.field = field;
    crit::CopyText(c.group, group, sizeof c.group);
    crit::CopyText(c.from, from, sizeof c.from);
    crit::CopyText(c.to, to, sizeof c.to);
    c.connector = connector;
    return c;
}

inline CRITERION Sep(int16_t connector = CRIT_OR)
{
    CRITERION c{};
    c.kind = CRIT_ROW_SEPARATOR;
    c.connector = connector;
    return c;
}

// An array of the rows as given, no rule applied.
inline HDLARRAY Array(const std::vector<CRITERION>& rows)
{
    HDLARRAY h = HdlArrayNew(sizeof(CRITERION), 0);
    for (const CRITERION& r : rows) HdlArrayAppend(&h, &r);
    return h;
}

inline std::vector<CRITERION> Rows(HDLARRAY h)
{
    std::vector<CRITERION> out(static_cast<size_t>(HdlArrayCount(h)));
    for (size_t i = 0; i < out.size(); ++i) HdlArrayGet(h, static_cast<long>(i), &out[i]);
    return out;
}

// Rows in short: "G1:A" a criterion of group G1 whose from text is A, "|"
// a separator.
inline std::string Shape(HDLARRAY h)
{
    std::string s;
    for (const CRITERION& r : Rows(h)) {
        if (!s.empty()) s += ' ';
        s += r.kind == CRIT_ROW_CRITERION ? std::string(r.group) + ":" + r.from : "|";
    }
    return s;
}

inline SYSTEMTIME Day(int day, int month, int year)
{
    SYSTEMTIME t{};
    t.wDay = WORD(day), t.wMonth = WORD(month), t.wYear = WORD(year);
    return t;
}

// One request as the main window received it.
struct Request {
    WPARAM code;
    std::vector<unsigned char> block;
};

// The program's resources searched; today fixed at 14 March 2026 unless a
// test says otherwise; a hidden main window.
class CritTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ResModuleListInit();
        ResModuleAdd(GetModuleHandleA(nullptr));
        WNDCLASSA wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CritTestMain";
        RegisterClassA(&wc);
    }
    static void TearDownTestSuite() { ResModuleListFree(); }

    void SetUp() override
    {
        Self = this;
        SYSTEMTIME today = Day(14, 3, 2026);
        crit::SetTodayClock(&today);
        main = CreateWindowExA(0, "CritTestMain", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(main);
    }
    void TearDown() override
    {
        DestroyWindow(main);
        crit::SetTodayClock(nullptr);
        for (HDLARRAY h : owned) HdlArrayFree(h);
        Self = nullptr;
    }
    HDLARRAY Own(HDLARRAY h)
    {
        owned.push_back(h);
        return h;
    }

    static LRESULT CALLBACK MainProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("CritTestMain", LRESULT(0), [&]() -> LRESULT {
            if (msg != GXM_REPORTREQ || !Self) return DefWindowProcA(w, msg, wp, lp);
            size_t size = wp == RREQ_LABEL         ? sizeof(REPORTLABELREQUEST)
                          : wp == RREQ_FIELDNAME   ? sizeof(REPORTNAMEREQUEST)
                          : wp == RREQ_READRELATED ? Self->readBlockSize
                                                   : Self->testBlockSize;
            auto* p = reinterpret_cast<const unsigned char*>(lp);
            Self->requests.push_back({wp, std::vector<unsigned char>(p, p + size)});
            return Self->answer ? Self->answer(wp, lp) : 0;
        });
    }

    std::vector<Request> Seen(WPARAM code) const
    {
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.code == code) out.push_back(r);
        return out;
    }

    static inline CritTest* Self = nullptr;
    HWND main = nullptr;
    std::function<LRESULT(WPARAM, LPARAM)> answer;
    std::vector<Request> requests;
    size_t readBlockSize = 0, testBlockSize = 0;
    std::vector<HDLARRAY> owned;
};

} // namespace crittest
