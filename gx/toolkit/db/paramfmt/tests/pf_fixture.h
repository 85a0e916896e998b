// The parameterised format tests' catalogue (paramfmt_tests.rc), a host
// window answering the format requests, formats built in memory and files
// in a folder of the test's own.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>

#include "gxtest/toolkit_fixture.h"
#include "gxtk/base/procguard.h"
#include "gxtk/db/paramfmt/paramfmt.h"
#include "gxtk/messages.h"
#include "vodex/files/vxfile.h"

namespace pftest {

constexpr int16_t kPfic = 9800, kArticles = 9801;
constexpr int16_t kCategoryEnum = 9802, kCategoryList = 9802;
// Field ids and their offsets in the 55-byte record image.
enum : uint16_t { kCode = 1, kQuantity = 2, kLabel = 3, kCategory = 4, kDate = 5, kAmount = 6, kDigits = 7 };
constexpr int kImageSize = 55;
constexpr int kAtCode = 0, kAtQuantity = 11, kAtLabel = 15, kAtCategory = 36, kAtDate = 38, kAtAmount = 40,
              kAtDigits = 48;

constexpr uint32_t kCreator = 0x524F5551, kVersion = 3;

struct Field {
    uint16_t id;
    int16_t length;
    std::vector<std::string> table; // none when empty
};

// Record images of the data type.
inline std::vector<uint8_t> Image()
{
    return std::vector<uint8_t>(kImageSize, 0);
}
template <class T> inline void Set(std::vector<uint8_t>& image, int at, const T& v)
{
    memcpy(image.data() + at, &v, sizeof v);
}
inline void SetText(std::vector<uint8_t>& image, int at, const char* text)
{
    memcpy(image.data() + at, text, strlen(text) + 1);
}
template <class T> inline T Get(const std::vector<uint8_t>& image, int at)
{
    T v{};
    memcpy(&v, image.data() + at, sizeof v);
    return v;
}

class ParamFmtTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Current = this;
        WNDCLASSA wc{};
        wc.lpfnWndProc = HostProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PfTestHost";
        RegisterClassA(&wc);
        host = CreateWindowExA(0, "PfTestHost", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(host);
        previousMain = ModGetMainWindow();
        GxSetMainWindow(host);
        char temp[MAX_PATH] = {};
        GetTempPathA(sizeof temp, temp);
        folder = std::string(temp) + "pftest" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        *FmtGetState() = FMTSTATE{};
        FmtGetState()->pficNumber = kPfic;
    }
    void TearDown() override
    {
        FmtCloseCurrent();
        GxSetMainWindow(previousMain);
        DestroyWindow(host);
        for (const std::string& f : made) DeleteFileA(f.c_str());
        RemoveDirectoryA(folder.c_str());
        Current = nullptr;
        ToolkitTest::TearDown();
    }

    static LRESULT CALLBACK HostProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
    {
        return GxProcGuard("PfTestHost", LRESULT(0), [&]() -> LRESULT {
            if (msg != GXM_PARAMFMTREQ || !Current) return DefWindowProcA(w, msg, wp, lp);
            switch (wp) {
            case PFREQ_COMPANY:
                lstrcpynA(reinterpret_cast<char*>(lp), "Soci\xE9t\xE9 Test", 256);
                return 0;
            case PFREQ_CREATOR:
                return Current->creator;
            case PFREQ_VERSION:
                return Current->version;
            case PFREQ_PRINT:
                Current->printed.push_back(*reinterpret_cast<const PARAMFORMAT*>(lp));
                return 0;
            case PFREQ_EXTENSION:
                lstrcpynA(reinterpret_cast<char*>(lp), "fpm", 260);
                return 0;
            default:
                return 0;
            }
        });
    }

    std::string Path(const std::string& name)
    {
        std::string p = folder + name;
        made.push_back(p);
        return p;
    }

    // A format of the data type with those fields (lengths and tables as
    // given), positions computed.
    PARAMFORMAT Format(int16_t fileType, const std::vector<Field>& fields)
    {
        PARAMFORMAT f{};
        EXPECT_EQ(0, FmtNewFormat(kPfic, "Essai.fpm", &f));
        f.fileType = fileType;
        f.fields = HdlArrayNew(sizeof(PARAMFIELD), 0);
        for (const Field& d : fields) {
            PARAMFIELD p{d.id, d.length, 0, nullptr};
            if (!d.table.empty()) {
                p.table = HdlArrayNew(kParamTextSize, 0);
                for (const std::string& t : d.table) {
                    char text[kParamTextSize] = {};
                    lstrcpynA(text, t.c_str(), sizeof text);
                    HdlArrayAppend(&p.table, text);
                }
            }
            HdlArrayAppend(&f.fields, &p);
        }
        FmtComputePositions(kPfic, &f);
        return f;
    }

    std::vector<PARAMFIELD> FieldsOf(const PARAMFORMAT& f)
    {
        std::vector<PARAMFIELD> out(static_cast<size_t>(HdlArrayCount(f.fields)));
        for (size_t i = 0; i < out.size(); ++i) HdlArrayGet(f.fields, static_cast<long>(i), &out[i]);
        return out;
    }

    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    // The state takes the format (and frees it at FmtCloseCurrent).
    void Use(const PARAMFORMAT& f)
    {
        FmtCloseCurrent();
        FmtGetState()->format = f;
    }

    // The lines the writer makes of each image with the state's format.
    std::string Written(const std::vector<std::vector<uint8_t>>& images, int headerLines = 0)
    {
        std::string out = Path("out.txt");
        int16_t type = 0;
        EXPECT_EQ(1, FmtOpenExport(&type, nullptr, out.c_str()));
        EXPECT_EQ(kArticles, type);
        if (headerLines) {
            EXPECT_EQ(0, FmtWriteHeaderLines(out.c_str()));
        }
        for (const auto& image : images) EXPECT_EQ(0, FmtWriteRecord(image.data()));
        CloseData();
        return Bytes(out);
    }

    // Opens the data for reading with the state's format.
    void OpenData(const std::string& bytes)
    {
        std::string in = Path("in.txt");
        Write(in, bytes);
        int16_t type = kArticles;
        ASSERT_EQ(1, FmtOpenImport(&type, nullptr, in.c_str()));
        line = 0;
        ASSERT_EQ(0, FmtRewind(&line));
    }

    static void CloseData()
    {
        FMTSTATE* s = FmtGetState();
        if (s->open) FileClose(s->file);
        s->file = nullptr;
        s->open = 0;
    }

    static inline ParamFmtTest* Current = nullptr;
    HWND host = nullptr;
    HWND previousMain = nullptr;
    uint32_t creator = kCreator, version = kVersion;
    std::string folder;
    std::vector<std::string> made;
    std::vector<PARAMFORMAT> printed; // the descriptions the host was asked to print
    long line = 0;
};

} // namespace pftest
