// Screenshots of windows, kept as PNG under build/test-artifacts/.
//
// The image is copied from the screen DC (PrintWindow gives a blank image
// under Wine), so the window is brought to the top and painted first. Files
// go to test-artifacts/<test program>/<suite>.<test>-<name>.png and
// test-artifacts/index.html lists them all; tools/shotdiff.py compares two
// runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace gxtest {

// Path of the written file, empty on failure.
std::string Shot(HWND win, const std::string& name);

// The artifacts folder of this build (Win32 path).
std::string ArtifactsDir();
// Rewrites index.html from the PNG files present.
void WriteShotIndex();

// RGB rows, top first, 3 bytes a pixel.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

} // namespace gxtest
