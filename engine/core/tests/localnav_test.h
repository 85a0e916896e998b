// Fixture of the record navigation and write tests: an open base of a test
// set, record images built from the index descriptions, and a model of what
// the base should hold.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "local_test_util.h"
#include "vodex/core/byteorder.h"
#include "vodex/files/vxfileio.h"

namespace navtest {

using namespace localtest;
using VodexCore::tagTMARQUEUR;

// Sets used here besides those of local_test_util.h.
enum : short { SET_SMALL40000 = 2101 };

class CBASE {
public:
    CBASE(short set, const std::string& name, uint32_t size = 600000) : m_set(set)
    {
        StartManager();
        m_path = Folder("vx_localnav") + name + ".vdx";
        DeleteFileA(m_path.c_str());
        EXPECT_EQ(CreateBase(set, m_path, size), 0);
        Open();
    }
    // Opens a copy of a base file made by another fixture.
    CBASE(short set, const std::string& from, const std::string& name) : m_set(set)
    {
        StartManager();
        m_path = Folder("vx_localnav") + name + ".vdx";
        EXPECT_TRUE(CopyFileA(from.c_str(), m_path.c_str(), FALSE));
        Open();
    }
    ~CBASE() { Close(); }

    CVXLOCAL& operator*() { return *m_base; }
    CVXLOCAL* operator->() { return m_base.get(); }
    const std::string& Path() const { return m_path; }

    void Open()
    {
        m_base.reset(new CVXLOCAL(0, &m_notif));
        m_base->Init(GetModuleHandleA(nullptr), m_set);
        ASSERT_EQ(OpenBase(*m_base, m_path), 0);
        if (m_cache) m_base->ICache(m_cache);
    }
    // The index-page cache mode, kept across Keep and Snapshot.
    void Cache(short mode)
    {
        m_cache = mode;
        m_base->ICache(mode);
    }
    void Close()
    {
        if (m_base && m_base->IsOpen()) {
            EXPECT_EQ(m_base->Ferme(), 0);
        }
        m_base.reset();
    }
    // The whole file as it stands between two operations.
    std::vector<uint8_t> Snapshot()
    {
        Close();
        std::vector<uint8_t> b = ReadAll(m_path);
        Open();
        return b;
    }
    // A copy for the file checker run after the tests.
    void Keep(const std::string& name)
    {
        Close();
        KeepForChecker(m_path, name + ".vdx");
        Open();
    }

    // ---- images ----
    std::vector<uint8_t> Image(short file) { return std::vector<uint8_t>(m_base->GetRecLen(file) + 16u, 0); }
    const VodexCore::tagINDEXPART& Part(short index, int part)
    {
        return m_base->IndGetDesc(index)->parts[part];
    }
    void PutLong(std::vector<uint8_t>& img, short index, int part, uint32_t v)
    {
        VodexCore::StoreBE32(&img[Part(index, part).nOffset], v);
    }
    uint32_t GetLong(const std::vector<uint8_t>& img, short index, int part)
    {
        return VodexCore::LoadBE32(&img[Part(index, part).nOffset]);
    }
    void PutText(std::vector<uint8_t>& img, short index, int part, const std::string& s)
    {
        const auto& p = Part(index, part);
        uint8_t* at = &img[p.nOffset];
        memset(at, 0, p.nLen);
        const size_t n = std::min<size_t>(s.size(), p.nLen - 1u);
        at[0] = uint8_t(n);
        memcpy(at + 1, s.data(), n);
    }
    std::string GetText(const std::vector<uint8_t>& img, short index, int part)
    {
        const uint8_t* at = &img[Part(index, part).nOffset];
        return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
    }
    // A long text field (zone z of the file): a 16-bit length when its span
    // passes 255 bytes, else one byte.
    void PutLongText(std::vector<uint8_t>& img, short file, int z, const std::string& s)
    {
        const auto& zone = m_base->Description().Record(file).zones[z];
        const uint32_t span = VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(zone.nLen);
        uint8_t* at = &img[zone.nOffset];
        memset(at, 0, span);
        if (span < 256) {
            at[0] = uint8_t(s.size());
            memcpy(at + 1, s.data(), s.size());
        } else {
            VodexCore::StoreBE16(at, uint16_t(s.size()));
            memcpy(at + 2, s.data(), s.size());
        }
    }
    std::string GetLongText(const std::vector<uint8_t>& img, short file, int z)
    {
        const auto& zone = m_base->Description().Record(file).zones[z];
        const uint32_t span = VodexCore::VodexFile::CLOCALSTORE::LongTextSpan(zone.nLen);
        const uint8_t* at = &img[zone.nOffset];
        if (span < 256) return std::string(reinterpret_cast<const char*>(at + 1), at[0]);
        return std::string(reinterpret_cast<const char*>(at + 2), VodexCore::LoadBE16(at));
    }

    // ---- operations ----
    // Inserts and returns the record's address (0 and the code on failure).
    uint32_t Insert(short file, std::vector<uint8_t>& img, short* code = nullptr)
    {
        tagTMARQUEUR m{};
        const short r = Code([&] { m_base->WriteRecord(file, img.data(), &m, nullptr, 0); });
        if (code) *code = r;
        EXPECT_TRUE(r == 0 || code) << r;
        return r == 0 ? m.nRec : 0;
    }
    // The records of an index in index order (backward: from the last).
    std::vector<uint32_t> Walk(short index, bool forward = true)
    {
        std::vector<uint32_t> out;
        std::vector<uint8_t> img = Image(m_base->GetRec(index));
        tagTMARQUEUR m{};
        int32_t fi = 0;
        short r = forward ? m_base->ReadFirst(index, img.data(), &m, &fi)
                          : m_base->ReadLast(index, img.data(), &m, &fi);
        while (r == 0) {
            out.push_back(m.nRec);
            r = forward ? m_base->ReadNext(index, img.data(), &m, &fi)
                        : m_base->ReadPrevious(index, img.data(), &m, &fi);
        }
        EXPECT_EQ(fi, 1);
        return out;
    }
    // Reads the record at an address through an index.
    std::vector<uint8_t> Read(short index, uint32_t rec, tagTMARQUEUR* m = nullptr)
    {
        std::vector<uint8_t> img = Image(m_base->GetRec(index));
        tagTMARQUEUR local{};
        EXPECT_EQ(Code([&] { m_base->SetRecordPos(index, rec, img.data(), m ? m : &local); }), 0);
        return img;
    }
    short Verify(short index)
    {
        return Code([&] { m_base->WalkTree(index); });
    }

private:
    short m_set;
    short m_cache = 0;
    std::string m_path;
    CNOTIF m_notif;
    std::unique_ptr<CVXLOCAL> m_base;
};

} // namespace navtest
