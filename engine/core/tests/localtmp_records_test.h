// Records for the temporary-index and replication tests, written straight
// through the storage and index layers so that these tests do not depend on
// the back-end's own record writes.
//
// The 0x60000 test set: file 0 F_ARTICLE {AR_Ref text 20 @0, AR_No long @20,
// long text @24, AR_Prix double @326}, indexes 0 (AR_Ref) and 1 (AR_No);
// file 1 F_FAMILLE {FA_Code text 12 @0, FA_Type short @12}, index 2.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "indexpages.h"
#include "indextree.h"
#include "local_test_util.h"
#include "localrepl.h"
#include "localtmp.h"
#include "vodex/core/key.h"

namespace localtest {

using VodexCore::VodexFile::CLOCALINDEXPAGES;
using VodexCore::VodexFile::CLOCALSTORE;
using VodexCore::VodexFile::CTMPFILE;
using VodexCore::VodexFile::CTMPINDEXACCESS;
using VodexCore::VodexFile::INDEXCURSOR;
using VodexCore::VodexFile::LOCALRECHEADER;

enum : short { F_ARTICLE = 0, F_FAMILLE = 1, I_AR_REF = 0, I_AR_NO = 1, I_FA_CODE = 2 };
constexpr size_t ARTICLE_LEN = 334, FAMILLE_LEN = 14;

// A text field in stored layout: length byte, characters, zeros.
inline void PutText(uint8_t* at, size_t width, const std::string& s)
{
    memset(at, 0, width);
    at[0] = uint8_t(s.size());
    memcpy(at + 1, s.data(), s.size());
}

inline std::vector<uint8_t> Article(const std::string& ref, uint32_t no)
{
    std::vector<uint8_t> r(ARTICLE_LEN, 0);
    PutText(&r[0], 20, ref);
    LF::PutBE32(&r[20], no);
    return r;
}

inline std::vector<uint8_t> Famille(const std::string& code, uint16_t type)
{
    std::vector<uint8_t> r(FAMILLE_LEN, 0);
    PutText(&r[0], 12, code);
    LF::PutBE16(&r[12], type);
    return r;
}

// Inserts a record in a file of the base with a key in each of its indexes.
inline uint32_t PutRecord(CVXLOCAL& base, short file, const std::vector<uint8_t>& image)
{
    CLOCALSTORE& st = base.Store();
    LOCALRECHEADER h;
    h.date = VodexCore::VodexFile::LocalToday();
    h.stamp = st.Dyn().stamp;
    h.creator = CREATOR;
    const uint32_t adr = st.InsertRecord(file, h, image.data());
    CLOCALINDEXPAGES pages(st);
    VodexCore::VXKEYCMP how;
    how.accMode = base.GetAccMode();
    how.realTolerance = VodexCore::VxRealToleranceOf(base.GetVersion());
    uint32_t slots[16] = {};
    for (short r = 0; r < base.GetFileNbInd(file); ++r) {
        const short ix = base.GetFileIndex(file, r);
        VodexCore::VodexFile::CDESCKEYORDER order(*base.IndGetDesc(ix), how);
        VodexCore::VodexFile::CVXINDEXTREE tree(pages.TreeDef(ix), pages, order);
        uint8_t key[256] = {};
        base.GetIndex(image.data(), ix, key);
        slots[r] = tree.Insert(adr, key);
    }
    st.WriteRecordHeader(adr, file, h, slots);
    st.SetRecordCount(file, st.GetRecordCount(file) + 1);
    st.Commit();
    return adr;
}

// Appends a record to a temporary file with a key in each of its own indexes.
inline uint32_t PutTmpRecord(CVXLOCAL& base, short file, const void* image)
{
    CTMPFILE& f = VodexCore::VodexFile::LocalTmpFile(base, file);
    LOCALRECHEADER h;
    h.creator = CREATOR;
    const uint32_t adr = f.Append(h, nullptr, image);
    for (short r = 0; r < base.GetFileNbInd(file); ++r) {
        const short ix = base.GetFileIndex(file, r);
        CTMPINDEXACCESS t(base, ix);
        uint8_t key[256] = {};
        base.GetIndex(image, ix, key);
        f.SetSlot(adr, r, t.Tree().Insert(adr, key));
    }
    ++base.TmpFileSlot(base.TmpFile(file)).nCount;
    return adr;
}

// The records of an index (a temporary one or one of the base) in index order.
inline std::vector<uint32_t> WalkTmp(CVXLOCAL& base, short index)
{
    std::vector<uint32_t> recs;
    CTMPINDEXACCESS t(base, index);
    INDEXCURSOR c;
    for (bool more = t.Tree().First(c); more; more = t.Tree().Next(c)) recs.push_back(t.Tree().RecordAt(c));
    return recs;
}

// Scratch files the file layer has made in the temporary folder and not yet deleted.
inline int ScratchFileCount()
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((std::string(folder) + "GXT*.tmp").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    do {
        ++n;
    } while (FindNextFileA(h, &d));
    FindClose(h);
    return n;
}

} // namespace localtest
