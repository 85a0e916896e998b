// The report requests (GXM_REPORTREQ) answered as the application's main
// window answers them, over the test frame, with every request kept.
//
//   gxtest::ReportHost host;
//   host.Install(frame);          // until Remove or the host's end
//   host.appVersion = 0x50000;    // answers are fields the test sets
//   ... host.Of(RREQ_CREATOR) ...
//
// Labels of enumerated values are "Valeur <n>", field names "%a<n>" become
// "Zone libre <n>"; the extension of format files is `extension`. The
// requests that run a report keep the report, its print model and a copy
// of its parameter block's bytes; with a dictionary (`dict`), a deferred
// print is queued (DeferredPrintAdd) and a reopened report gets a new
// format window with the parameters as its criteria. Printing itself
// belongs to the print engine: runs are only kept.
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
#include "gxtk/db/formats/formatwindow.h"
#include "gxtk/db/prints/deferred.h"
#include "gxtk/messages.h"

namespace gxtest {

class ReportHost {
public:
    struct Seen {
        WPARAM code = 0;
        std::string text; // the label or name asked, as written back; an open request's code
        int16_t report = 0;
        std::string model;
        HGLOBAL params = nullptr;
        std::vector<unsigned char> block; // the parameter block's bytes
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
    int16_t dict = 0;
    // Sees each request once it is kept, before the host's own answer;
    // true: *answer is the answer.
    std::function<bool(WPARAM code, LPARAM block, LRESULT* answer)> before;

    std::vector<Seen> seen;

private:
    LRESULT Answer(WPARAM code, LPARAM lp)
    {
        Seen s;
        s.code = code;
        switch (code) {
        case RREQ_RUN:
        case RREQ_DEFER:
        case RREQ_RUNTOFILE:
        case RREQ_RUNTOMAIL: {
            auto* r = reinterpret_cast<const REPORTRUNBLOCK*>(lp);
            s.report = r->report;
            s.model.assign(r->model, strnlen(r->model, sizeof r->model));
            Keep(&s, r->params);
            break;
        }
        case RREQ_OPENFORMAT: {
            auto* r = reinterpret_cast<const FORMATOPENREQUEST*>(lp);
            s.report = r->fileNumber;
            s.text = std::to_string(r->code);
            s.params = r->criteria;
            break;
        }
        case RREQ_REOPEN: {
            auto* r = reinterpret_cast<const REPORTREOPENBLOCK*>(lp);
            s.report = r->report;
            Keep(&s, r->params);
            break;
        }
        default:
            break;
        }
        seen.push_back(s);
        LRESULT answer = 0;
        if (before && before(code, lp, &answer)) return answer;
        switch (code) {
        case RREQ_LABEL: {
            auto* r = reinterpret_cast<REPORTLABELREQUEST*>(lp);
            snprintf(r->text, kReportTextSize, "Valeur %ld", static_cast<long>(r->value));
            seen.back().text = r->text;
            return 0;
        }
        case RREQ_FIELDNAME: {
            auto* r = reinterpret_cast<REPORTNAMEREQUEST*>(lp);
            if (strncmp(r->text, "%a", 2) == 0) {
                std::string name = "Zone libre " + std::string(r->text + 2);
                snprintf(r->text, kReportTextSize, "%s", name.c_str());
            }
            seen.back().text = r->text;
            return 0;
        }
        case RREQ_CREATOR:
            return static_cast<LRESULT>(creator);
        case RREQ_APPVERSION:
            return static_cast<LRESULT>(appVersion);
        case RREQ_FORMATEXT: {
            auto* r = reinterpret_cast<FORMATEXTREQUEST*>(lp);
            snprintf(r->text, kFormatExtSize, "%s", extension.c_str());
            seen.back().text = r->text;
            return 0;
        }
        case RREQ_DEFER:
            if (dict) {
                auto* r = reinterpret_cast<const REPORTRUNBLOCK*>(lp);
                return DeferredPrintAdd(nullptr, dict, r->report, r->params, r->model, 0);
            }
            return 0;
        case RREQ_REOPEN:
            if (dict) {
                auto* r = reinterpret_cast<const REPORTREOPENBLOCK*>(lp);
                if (HWND open = FormatFindWindow(r->report)) DestroyWindow(open);
                FormatCreateWindow(nullptr, dict, r->report, r->params, 0);
            }
            return 0;
        default:
            return 0;
        }
    }

    static void Keep(Seen* s, HGLOBAL params)
    {
        s->params = params;
        SIZE_T size = params ? GlobalSize(params) : 0;
        const auto* p = size ? static_cast<const unsigned char*>(GlobalLock(params)) : nullptr;
        if (!p) return;
        s->block.assign(p, p + size);
        GlobalUnlock(params);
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
