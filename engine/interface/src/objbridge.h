// The bridges of the object API to the engine: one implementation class per
// shell (names ending in VODEXIMPL) and the helpers they share.
//
// Engine paths of a bridge operation:
//   InBracket(vx, code, file, work)  InitProc(code, file), BaseRestore, work,
//                                    BaseFin on every path (the C API's bracket)
//   CodeOnly(vx, code, file, work)   InitProc, then work
//   direct                           the engine operation alone
// The codes are those of the C API function of the same effect.
#pragma once

#include <type_traits>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/obj.h"
#include "vodex/intf/objimpl.h"
#include "vodex/intf/vodexintf.h"
#include "vodex/intf/vxmanager.h"
#include "vodex/intf/vxops.h"

namespace VodexCore {

namespace ObjBridge {

// A status of a C API function: raised when negative.
inline short Check(short status)
{
    if (status < 0) GXCore::ThrowFail(status);
    return status;
}

template <class F> auto InBracket(CVODEX* vx, short code, short file, F&& work) -> decltype(work())
{
    if (!vx) GXCore::ThrowFail(VXERR_NOTOPEN);
    CVODEX::CCALL call(*vx);
    vx->InitProc(code, file);
    struct FIN {
        CVODEX* v;
        ~FIN() { v->BaseFin(); }
    } fin{vx};
    vx->BaseRestore();
    return work();
}

// Engine statuses 1 mean "no such entry" where a question is asked: the
// enumerations answer 0 then instead of failing.
template <class F> int FoundOrNot(F&& work)
{
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            return 1;
        } else {
            return work() == 1 ? 0 : 1;
        }
    } catch (const GXCore::FAILINFO& f) {
        if (f.GetErreur() == VXSTAT_NOTFOUND) return 0;
        throw;
    }
}

template <class F> auto CodeOnly(CVODEX* vx, short code, short file, F&& work) -> decltype(work())
{
    if (!vx) GXCore::ThrowFail(VXERR_NOTOPEN);
    CVODEX::CCALL call(*vx);
    vx->InitProc(code, file);
    return work();
}

// The engine object of an open base (-2013 otherwise).
inline CVODEX* EngineOf(short nBase)
{
    return VODEXMANAGER::Get().GetBase(nBase);
}

// The first index of a file whose flags have any of `flags` (identifier
// 0x08, external identifier 0x10), -1 when none.
inline short FlaggedIndex(CVODEX* vx, short file, uint16_t flags)
{
    const short n = vx->GetFileNbInd(file);
    for (short k = 0; k < n; ++k) {
        const short index = vx->GetFileIndex(file, k);
        if (vx->IndGetDesc(index)->nFlags & flags) return index;
    }
    return -1;
}

inline short KeyLen(CVODEX* vx, short index)
{
    const tagINDEXDESC& d = *vx->IndGetDesc(index);
    short len = 0;
    for (int k = 0; k <= d.nPartNb && k < 16; ++k) len = static_cast<short>(len + d.parts[k].nLen);
    return len;
}

// The access contexts of every open base, saved for the life of a scope:
// what a hook reads leaves its caller's positions as they were.
class CSAVEDCONTEXT {
public:
    CSAVEDCONTEXT() : m_block(VX_Save())
    {
        if (!m_block) GXCore::ThrowFail(GXERR_NOMEMORY);
    }
    ~CSAVEDCONTEXT() { VX_Restore(m_block); }
    CSAVEDCONTEXT(const CSAVEDCONTEXT&) = delete;
    CSAVEDCONTEXT& operator=(const CSAVEDCONTEXT&) = delete;

private:
    HGLOBAL m_block;
};

// A heap work buffer of a given size, zero-filled, freed on every path.
class CWORK {
public:
    explicit CWORK(size_t size) : m_bytes(size ? size : 1, 0) {}
    void* Get() { return m_bytes.data(); }
    unsigned char* Bytes() { return m_bytes.data(); }

private:
    std::vector<unsigned char> m_bytes;
};

// External-identifier parts (the key form and the GUID form); shared by
// records and log entries.
short IdentNbPart(CVXFILE& file);
void IdentPartText(CVXFILE& file, const void* ident, short part, char* text);
void IdentPartBytes(CVXFILE& file, const void* ident, short part, void* value);
void IdentSetPartText(CVXFILE& file, void* ident, short part, const char* text);
void IdentSetPartBytes(CVXFILE& file, void* ident, short part, const void* value);
// The 38-character braced text of a GUID, and back (false when malformed).
void GuidToText(const GUID& guid, char* text);
bool GuidFromText(const char* text, GUID* guid);
bool IsZeroGuid(const void* bytes);

// The list of counted references that records and parameter records keep.
class CLOCKLIST {
public:
    ~CLOCKLIST() { Release(); }
    void Add(CVXLOCK* lock);
    // Drops every reference, in the order of attachment; never fails.
    void Release() noexcept;
    size_t Size() const { return m_locks.size(); }

private:
    std::vector<CVXLOCK*> m_locks;
};

} // namespace ObjBridge

#define VXOBJ_OP(R, N, P, A, Q) R N P override;
#define VXOBJ_OPP(R, N, P, A, Q) R N P override;
#define VXOBJ_IMPLONLY(R, N, P, A, Q) R N P override;

class CDATABASEVODEXIMPL : public CDATABASEIMPL, public VODEXBASEOWNER {
public:
    CDATABASEVODEXIMPL(CVXDATABASE* database, CVXFACTORY* factory);
    ~CDATABASEVODEXIMPL() override;
#include "vodex/intf/objdatabase_ops.h"

    // The back-end manager's side (VODEXBASEOWNER).
    void DispatchNotify(short message, short file, short wParam, LPARAM lParam, short user,
                        uint32_t modif) override;
    bool IsAuxDataCalculable(short file) override;
    void EvaluateAuxData(short file, uint32_t pos) override;

    CVODEX* Engine() const
    {
        return m_vx;
    }

private:
    void CheckOpen() const;
    bool StillOurs() const noexcept;
    template <class T> static T& At(const std::vector<T*>& list, short n);
    void BuildObjects();
    void DeleteObjects() noexcept(false);
    const void* DescriptionResource(uint32_t* size);

    short m_nBase = -1;
    int32_t m_bOpen = 0;
    std::vector<CVXVRAC*> m_vracs;
    std::vector<CVXFILE*> m_files;
    std::vector<CVXINDEX*> m_indexes;
    CVXFACTORY* m_factory;
    CVXDATABASE* m_db;
    CVODEX* m_vx = nullptr;
    int32_t m_abort = 0;
    VodexSQL::CVXCONNECTION* m_sql = nullptr;
    uint32_t m_auxCreator = 0;
};

class CFILEVODEXIMPL : public CFILEIMPL {
public:
    CFILEVODEXIMPL(CVXFILE* owner, short number, CVXDATABASE* database);
    ~CFILEVODEXIMPL() override;
#include "vodex/intf/objfile_ops.h"

private:
    bool Shared() const
    {
        return m_vx->IsMulti() != 0;
    }
    void NotTemporary() const;
    // The stored description of free field i (-2430 when there is none).
    tagDEFAUXFIELDDESC FieldDesc(short i);

    short m_nFile;
    short m_nBase;
    CVXDATABASE* m_db;
    std::vector<CVXINDEX*> m_indexes; // a temporary file's own
    CVXFILE* m_owner;
    CVODEX* m_vx;
    short m_evalOption = 0;
};

class CVRACVODEXIMPL : public CVRACIMPL {
public:
    CVRACVODEXIMPL(CVXVRAC* owner, short number, CVXDATABASE* database);
    ~CVRACVODEXIMPL() override;
#include "vodex/intf/objvrac_ops.h"

private:
    void Bound() const;
    void DropOldValue() noexcept;

    short m_nVrac;
    short m_nBase = -1;
    CVXDATABASE* m_db = nullptr;
    CVXVRAC* m_owner;
    CVXVRAC* m_old = nullptr;
    CVODEX* m_vx = nullptr;
    ObjBridge::CLOCKLIST m_locks;
};

class CRECORDVODEXIMPL : public CRECORDIMPL {
public:
    // fileObject, when given, is the file (a temporary one is not in the
    // database's list).
    CRECORDVODEXIMPL(CVXRECORD* owner, short file, CVXDATABASE* database, CVXFILE* fileObject = nullptr);
    ~CRECORDVODEXIMPL() override;
#include "vodex/intf/objrecord_ops.h"

private:
    void Attached() const;     // -2013 when detached
    void Positioned() const;   // -2411 without a current record
    void NotTemporary() const; // -2430 on a temporary file
    void AttachTo(const CVXINDEX& index);
    bool Shared() const
    {
        return m_vx && m_vx->IsMulti() != 0;
    }
    // Hands the marker to the engine as the file's current position.
    void Handover(bool dropOld);
    void DropOldValue() noexcept;
    void DropLog() noexcept;
    short KeyedRead(const CVXINDEX& index, short kind);
    void Positional(const CVXINDEX& index, short code);
    void UndoInsert() noexcept;
    bool HasExtIndex();
    short ExtIndexNum();
    void EnsureGuid(bool replicationTest);
    template <class F> void Hook(F&& call);

    short m_nFile;
    short m_nBase = -1;
    CVXFILE* m_file = nullptr;
    CVXDATABASE* m_db = nullptr;
    CVXRECORD* m_owner;
    CVODEX* m_vx = nullptr;
    uint16_t m_indMod = 0;
    tagTMARQUEUR m_marq = {};
    int32_t m_invalid = 0;
    ObjBridge::CLOCKLIST m_locks;
    CVXRECORD* m_old = nullptr;
    GUID m_ident = {};
    CVXLOG* m_log = nullptr;
};

class CRECORDAUXVODEXIMPL : public CRECORDAUXIMPL {
public:
    explicit CRECORDAUXVODEXIMPL(const CVXRECORD& record);
    ~CRECORDAUXVODEXIMPL() override;
#include "vodex/intf/objrecordaux_ops.h"

private:
    unsigned char* Buffer();

    short m_nFile;
    short m_nBase;
    CVXFILE* m_file;
    CVXDATABASE* m_db;
    CVODEX* m_vx;
    uint32_t m_pos;
    std::vector<unsigned char> m_buffer;
};

class CINDEXVODEXIMPL : public CINDEXIMPL {
public:
    CINDEXVODEXIMPL(CVXINDEX* owner, short number, CVXFILE* file, CVXDATABASE* database);
    ~CINDEXVODEXIMPL() override;
#include "vodex/intf/objindex_ops.h"

private:
    bool LockNoop() const;
    void FileStep(short code, short (CVODEX::*read)(short, void*, tagTMARQUEUR*, int32_t*),
                  bool fromCurrent) const;

    short m_nIndex;
    short m_nFile = 0;
    short m_nBase;
    CVXFILE* m_file;
    CVXDATABASE* m_db;
    CVXINDEX* m_owner;
    CVODEX* m_vx;
};

class CLOGVODEXIMPL : public CLOGIMPL {
public:
    explicit CLOGVODEXIMPL(const CVXRECORD& record);
    CLOGVODEXIMPL(CVXDATABASE& database, CVXFILE& file, long pos, short operation,
                  unsigned short modification, long creator, const GUID& site, long replication,
                  const void* ident);
    ~CLOGVODEXIMPL() override;
#include "vodex/intf/objlog_ops.h"

private:
    CVXDATABASE* m_db;
    CVXFILE* m_file;
    CVODEX* m_vx;
    int32_t m_default = 0;
    short m_operation = 0;
    uint16_t m_modification = 0;
    int32_t m_creator = 0;
    GUID m_site = {};
    int32_t m_replication = 0;
    unsigned char m_ident[32] = {};
    int32_t m_pos = 0;
};

#undef VXOBJ_OP
#undef VXOBJ_OPP
#undef VXOBJ_IMPLONLY

// Walks the replication log, or with `removed` the removal log.
class CLOGITERATORVODEXIMPL : public CLOGITERATORIMPL {
public:
    CLOGITERATORVODEXIMPL(CVXDATABASE& database, bool removed);
    ~CLOGITERATORVODEXIMPL() override;
    void First() override;
    void Next() override;
    int GetFI() const override { return m_fi; }
    CVXLOG& GetCurrent() override;
    const CVXLOG& GetCurrent() const override;

protected:
    void Step(bool first);

    CVXLOG* m_current = nullptr;
    CVXDATABASE* m_db;
    int32_t m_fi = 0;
    CVODEX* m_vx;
    uint32_t m_cursor = 0;
    bool m_removed;
};

// The removal-log walk: the same steps over RmvLogFirst and RmvLogNext.
class CLOGITERATORRMVVODEXIMPL : public CLOGITERATORVODEXIMPL {
public:
    explicit CLOGITERATORRMVVODEXIMPL(CVXDATABASE& database) : CLOGITERATORVODEXIMPL(database, true) {}
};

} // namespace VodexCore
