// A screen of the control tests opened on the test frame, with the
// GXM_COMMAND records its controls sent, and a small engine base of articles
// for the record pops.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/controls/pop.h"
#include "gxtk/window/dlgctrl.h"
#include "gxtk/window/wincreate.h"
#include "vodex/intf/vodexintf.h"

struct SENT {
    int id;
    int16_t code;
    std::vector<char> record; // a copy of the record's first bytes
};

class ControlsTest : public ToolkitTest {
protected:
    static LRESULT ScreenProcWork(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg != GXM_COMMAND || !Current || !lp) return 0;
        int16_t code = *reinterpret_cast<const int16_t*>(lp);
        SENT s{static_cast<int>(static_cast<int16_t>(wp)), code, {}};
        const auto* at = reinterpret_cast<const char*>(lp);
        s.record.assign(at, at + RecordSize(code));
        Current->sent.push_back(s);
        if (Current->onCommand) return Current->onCommand(w, static_cast<int16_t>(wp), lp);
        return 0;
    }

    static LRESULT CALLBACK ScreenProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("ScreenProc", LRESULT(0), [&] { return ScreenProcWork(w, msg, wp, lp); });
    }

    static size_t RecordSize(int16_t code)
    {
        switch (code) {
        case POPN_ROWCHOSEN:
        case POPN_ROWTEXT:
            return sizeof(POPREQROW);
        case POPN_ITEMCHOSEN:
            return sizeof(POPREQITEM);
        default:
            return 4; // the code and a 16-bit value
        }
    }
    // Opens the screen of that template.
    HWND Open(int16_t templateId)
    {
        Current = this;
        if (WinRegisterProc(templateId, ScreenProc) != 0) return nullptr;
        HWND w = WinOpen(templateId, templateId, 0, 0, FALSE);
        gxtest::Pump(30);
        return w;
    }
    void TearDown() override
    {
        ToolkitTest::TearDown();
        Current = nullptr;
    }
    std::vector<int16_t> Codes(int id) const
    {
        std::vector<int16_t> out;
        for (const auto& s : sent)
            if (s.id == id) out.push_back(s.code);
        return out;
    }

    std::vector<SENT> sent;
    std::function<LRESULT(HWND, int16_t, LPARAM)> onCommand;
    static inline ControlsTest* Current = nullptr;
};
