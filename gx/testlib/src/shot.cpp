// Screenshots from the screen DC, written as PNG, and their index page.
#include "gxtest/shot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>
#include <zlib.h>

#include "gxtest/gui.h"

#ifndef GXTEST_ARTIFACTS
#define GXTEST_ARTIFACTS "test-artifacts"
#endif

namespace gxtest {

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

std::string Sanitize(std::string s)
{
    for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') c = '_';
    return s;
}

std::string ProgramName()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    size_t slash = p.find_last_of("\\/");
    if (slash != std::string::npos) p = p.substr(slash + 1);
    size_t dot = p.rfind('.');
    if (dot != std::string::npos) p.resize(dot);
    return p;
}

void FindPngs(const std::string& dir, const std::string& rel, std::vector<std::string>& out)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            FindPngs(dir + "\\" + name, rel + name + "/", out);
        else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            out.push_back(rel + name);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

} // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb)
{
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(sig, sig + 8);
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(width));
    Put32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace
    Chunk(out, "IHDR", ihdr);

    // Filter byte 0 before each row.
    size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<ptrdiff_t>(row * y),
                   rgb.begin() + static_cast<ptrdiff_t>(row * (y + 1)));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> idat(size);
    if (compress2(idat.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
    idat.resize(size);
    Chunk(out, "IDAT", idat);
    Chunk(out, "IEND", {});
    return out;
}

std::string ArtifactsDir()
{
    return GXTEST_ARTIFACTS;
}

void WriteShotIndex()
{
    std::string dir = ArtifactsDir();
    std::vector<std::string> pngs;
    FindPngs(dir, "", pngs);
    std::sort(pngs.begin(), pngs.end());
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Test screenshots</title></head>\n"
        "<body><h1>Test screenshots</h1>\n";
    std::string group;
    for (const auto& p : pngs) {
        std::string g = p.substr(0, p.find('/'));
        if (g != group) {
            html += "<h2>" + g + "</h2>\n";
            group = g;
        }
        html +=
            "<figure><img src=\"" + p + "\" alt=\"" + p + "\"><figcaption>" + p + "</figcaption></figure>\n";
    }
    html += "</body></html>\n";
    std::string tmp = dir + "\\index.html.tmp";
    if (FILE* f = fopen(tmp.c_str(), "wb")) {
        fwrite(html.data(), 1, html.size(), f);
        fclose(f);
        MoveFileExA(tmp.c_str(), (dir + "\\index.html").c_str(), MOVEFILE_REPLACE_EXISTING);
    }
}

std::string Shot(HWND win, const std::string& name)
{
    HWND top = GetAncestor(win, GA_ROOT);
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RedrawWindow(win, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);
    GdiFlush();

    RECT r;
    GetWindowRect(win, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return {};
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h; // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<uint8_t> rgb;
    if (bmp) {
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
        GdiFlush();
        const auto* px = static_cast<const uint8_t*>(bits);
        rgb.resize(static_cast<size_t>(w) * h * 3);
        for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
            rgb[i * 3] = px[i * 4 + 2];
            rgb[i * 3 + 1] = px[i * 4 + 1];
            rgb[i * 3 + 2] = px[i * 4];
        }
        SelectObject(mem, old);
        DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    if (rgb.empty()) return {};

    std::vector<uint8_t> png = EncodePng(w, h, rgb);
    std::string dir = ArtifactsDir();
    CreateDirectoryA(dir.c_str(), nullptr);
    std::string sub = dir + "\\" + ProgramName();
    CreateDirectoryA(sub.c_str(), nullptr);
    std::string file = name;
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        file = std::string(info->test_suite_name()) + "." + info->name() + "-" + name;
    std::string path = sub + "\\" + Sanitize(file) + ".png";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return {};
    fwrite(png.data(), 1, png.size(), f);
    fclose(f);
    WriteShotIndex();
    return path;
}

} // namespace gxtest
