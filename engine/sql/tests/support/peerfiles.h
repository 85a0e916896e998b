// A second process of the test program on one base: started running only
// the tests of a filter, it talks with the test through small files beside
// the base file, each written whole (a line) before the other reads it.
#pragma once

#include <string>

#include <windows.h>

namespace sqltest {

// The text of the file once it holds a whole line; "timeout" after the delay.
std::string ReadWhenThere(const std::string& path, DWORD timeout = 60000);
// Writes the text and a line end, then puts the file in place at once.
void Put(const std::string& path, const std::string& text);
// The test program again, running only the tests of `filter`, with the
// environment variable `var` set to `value`; null when it did not start.
HANDLE StartPeer(const char* filter, const char* var, const std::string& value);
// Waits for the peer's end and closes it; its exit code (1 on a time-out).
DWORD EndPeer(HANDLE peer, DWORD timeout = 60000);

} // namespace sqltest
