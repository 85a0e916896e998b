// A toolkit modal dialog driven from inside its own loop: steps run from a
// timer of the test thread, each retried every 50 ms until it answers true.
//
//   gxtest::ModalSteps steps("Impression diff\xe9r\xe9e");
//   steps.Run({[&](HWND dlg) { ...; return true; }}, [&] { DeferredPrintRun(nullptr); });
//
// The dialog is the visible "GxDialog" of the process with that caption. A
// step that shows a box (answered by the watcher) or pumps runs alone: the
// next one waits for it. After 15 s the dialog is cancelled.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxtk/base/procguard.h"

namespace gxtest {

class ModalSteps {
public:
    using Step = std::function<bool(HWND dialog)>;

    explicit ModalSteps(std::string caption) : caption_(std::move(caption)) {}
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    // Runs run() (which shows the dialog) with the steps; fails the test
    // when a step did not run.
    void Run(std::vector<Step> steps, const std::function<void()>& run)
    {
        steps_ = std::move(steps);
        next_ = 0;
        ticks_ = 0;
        Self = this;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);
        run();
        KillTimer(nullptr, timer);
        Self = nullptr;
        EXPECT_EQ(steps_.size(), next_) << "every step ran";
        steps_.clear();
    }

private:
    void TickWork(UINT_PTR id)
    {
        HWND dlg = FindWindowA("GxDialog", caption_.c_str());
        if (++ticks_ > 300) { // never hang the run
            if (dlg) PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
            KillTimer(nullptr, id);
            return;
        }
        if (running_ || !dlg || !IsWindowVisible(dlg) || next_ >= steps_.size()) return;
        running_ = true;
        if (steps_[next_](dlg)) ++next_;
        running_ = false;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        GxProcGuard("ModalSteps::Tick", [&] {
            if (Self) Self->TickWork(id);
        });
    }

    static inline ModalSteps* Self = nullptr;
    std::string caption_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int ticks_ = 0;
    bool running_ = false;
};

} // namespace gxtest
