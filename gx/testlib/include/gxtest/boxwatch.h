// A watcher thread that answers message boxes and modal dialogs.
//
// Expectations are answered in order: the next box whose caption or text
// contains the expected part is answered with the expected button id. A box
// that matches no pending expectation is unexpected: it is recorded, closed
// with IDCANCEL so the test can go on, and fails the test. Expectations left
// when the watcher finishes fail it too.
//
// Watched: visible top-level windows of this process of class "#32770"
// (message boxes, system dialogs), and of the class of a pending expectation
// when their owner is disabled (a modal dialog of the toolkit).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace gxtest {

struct SeenBox {
    std::string windowClass;
    std::string caption;
    std::string text; // the static texts, one line each
    int answer = 0;   // button id sent, 0 when none
    bool expected = false;
};

class BoxWatcher {
public:
    BoxWatcher();
    ~BoxWatcher(); // Finish, reported as test failures
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    // textPart may be empty (any text); windowClass "#32770" for message boxes.
    void Expect(const std::string& textPart, int button, const std::string& windowClass = "#32770");
    std::vector<SeenBox> Seen() const;
    // Stops watching; the problems found (unexpected or missing boxes), each
    // also reported as a non-fatal test failure when report is set.
    std::vector<std::string> Finish(bool report = true);

    struct State;

private:
    std::shared_ptr<State> m_state;
    bool m_finished = false;
};

} // namespace gxtest

#include <gtest/gtest.h>

namespace gxtest {

// Fixture of GUI tests: every box shown during the test must be expected
// (boxes.Expect) and answered; one that is not, or one that never came,
// fails the test at its end.
class GuiTest : public ::testing::Test {
protected:
    void TearDown() override { boxes.Finish(); }
    BoxWatcher boxes;
};

} // namespace gxtest
