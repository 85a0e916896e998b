// The report requests (GXM_REPORTREQ) answered as the application's main
// window answers them, over the test frame, with every request kept.
//
//   gxtest::ReportHost host;
//   host.Install(frame);          // until Remove or the host's end
//   host.appVersion = 0x50000;    // answers are fields the test sets
//   ... host.Of(RREQ_CREATOR) ...
//
// Labels of enumerated values are "Valeur <n>", field names "%a<n>" become
// "Zone libre <n>"; the extension of format files is `extension`.
#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtk/base/procguard.h"
#include "gxtk/db/criteria/criteria.h"
#include "gxtk/db/formats/format.h"
#include "gxtk/messages.h"

namespace gxtest {

class ReportHost {
public:
    struct Seen {
        WPARAM code = 0;
        std::string text; // the label or name asked, as written back
    };

    ReportHost() = default;
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;
    ~ReportHost() { Remove(); }

    void Install(HWND main)
    {
        Remove();
        main_ = main;
        Self = this;
        old_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(main, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReportHost::Proc)));
    }
    void Remove()
    {
        if (main_ && old_ && IsWindow(main_))
            SetWindowLongPtrA(main_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        main_ = nullptr;
        old_ = nullptr;
        if (Self == this) Self = nullptr;
    }

    std::vector<Seen> Of(WPARAM code) const
    {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.code == code) out.push_back(s);
        return out;
    }

    // Answers.
    uint32_t creator = 0x56414B4F; // "VAKO"
    uint32_t appVersion = 0x60000;
    std::string extension = "fmt";
    // Any request before the host's own answer; a value given is the answer.
    std::function<bool(WPARAM code, LPARAM block, LRESULT* answer)> before;

    std::vector<Seen> seen;

private:
    LRESULT Answer(WPARAM code, LPARAM lp)
    {
        Seen s{code, {}};
        LRESULT answer = 0;
        if (before && before(code, lp, &answer)) {
            seen.push_back(s);
            return answer;
        }
        switch (code) {
        case RREQ_LABEL: {
            auto* r = reinterpret_cast<REPORTLABELREQUEST*>(lp);
            snprintf(r->text, kReportTextSize, "Valeur %ld", static_cast<long>(r->value));
            s.text = r->text;
            break;
        }
        case RREQ_FIELDNAME: {
            auto* r = reinterpret_cast<REPORTNAMEREQUEST*>(lp);
            if (strncmp(r->text, "%a", 2) == 0) {
                std::string name = "Zone libre " + std::string(r->text + 2);
                snprintf(r->text, kReportTextSize, "%s", name.c_str());
            }
            s.text = r->text;
            break;
        }
        case RREQ_CREATOR:
            answer = static_cast<LRESULT>(creator);
            break;
        case RREQ_APPVERSION:
            answer = static_cast<LRESULT>(appVersion);
            break;
        case RREQ_FORMATEXT: {
            auto* r = reinterpret_cast<FORMATEXTREQUEST*>(lp);
            snprintf(r->text, kFormatExtSize, "%s", extension.c_str());
            s.text = r->text;
            break;
        }
        default:
            break;
        }
        seen.push_back(s);
        return answer;
    }

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("ReportHost", LRESULT(0), [&]() -> LRESULT {
            if (msg == GXM_REPORTREQ && Self) return Self->Answer(wp, lp);
            WNDPROC old = Self ? Self->old_ : nullptr;
            return old ? CallWindowProcA(old, h, msg, wp, lp) : DefWindowProcA(h, msg, wp, lp);
        });
    }

    static inline ReportHost* Self = nullptr;
    HWND main_ = nullptr;
    WNDPROC old_ = nullptr;
};

} // namespace gxtest
