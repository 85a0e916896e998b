// VodexObjet::CVXFILE (one file of an open base, or a temporary file),
// VodexObjet::CVXVRAC (one parameter record, read and written whole, with
// its hooks) and the reference-counted lock objects.
#pragma once

#include "vodex/intf/objbase.h"

namespace VodexObjet {

class VXOBJ_API CVXFILE : public GXCore::COBSERVABLE {
public:
    ~CVXFILE() override;
    CVXFILE(const CVXFILE&) = delete;
    CVXFILE& operator=(const CVXFILE&) = delete;

    // Registers the file with the engine (not a temporary one), then
    // attaches the observer; Detach undoes both.
    void Attach(GXCore::COBSERVER* observer) override;
    void Detach(GXCore::COBSERVER* observer) override;

#define VXOBJ_SHELL_LIST "vodex/intf/objfile_ops.h"
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

protected:
    // A file object on file `number` of the database; the database makes
    // those of its files, CreateFileA those of temporary files.
    friend class VodexCore::CDATABASEVODEXIMPL;
    CVXFILE(short number, CVXDATABASE* database);

private:
    VodexCore::CFILEIMPL* m_impl;
};

// A parameter record: the derived class holds the image.
class VXOBJ_API CVXVRAC : public GXCore::COBSERVABLE {
public:
    ~CVXVRAC() override;

    virtual void ValidFields() {}
    virtual void Initialize() { Clear(); }
    virtual void BeforeWrite() {}
    virtual void AfterWrite() {}
    virtual void BeforeDelete() {}
    virtual void AfterDelete() {}
    virtual const void* GetImage() const = 0;
    virtual void* GetImage() = 0;
    virtual unsigned short GetImageSize() const = 0;

    // Copies the image only; number and database stay.
    CVXVRAC& operator=(const CVXVRAC& other);
    void Clear();

#define VXOBJ_SHELL_LIST "vodex/intf/objvrac_ops.h"
#include "vodex/intf/objshell.h"

protected:
#define VXOBJ_SHELL_PROTECTED
#include "vodex/intf/objshell.h"
#undef VXOBJ_SHELL_LIST

protected:
    // database may be null: a parameter record not yet bound to a base.
    CVXVRAC(short number, CVXDATABASE* database);
    // A new implementation on the same number and database; no image copied.
    CVXVRAC(const CVXVRAC& other);

private:
    VodexCore::CVRACIMPL* m_impl;
};

// A lock held by whoever holds a reference: the last Release deletes it,
// which unlocks its target.
class VXOBJ_API CVXLOCK : public GXCore::CSHAREOBJECT {
protected:
    ~CVXLOCK() override;

public:
    void AddRef() override;
    void Release() override;
    long GetUseCount() const override;

protected:
    void NoMoreRef() override;

public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    int IsHeld() const { return m_held; }

protected:
    CVXLOCK() = default;
    CVXLOCK(const CVXLOCK& other) : CSHAREOBJECT(other), m_held(other.m_held) {}
    CVXLOCK& operator=(const CVXLOCK& other)
    {
        CSHAREOBJECT::operator=(other);
        m_held = other.m_held;
        return *this;
    }
    // Runs the unlock of a destructor: a failure must not leave it.
    void UnlockQuietly() noexcept;

    int m_held = 0;
};

// A file lock of one mode: 0 SH, 1 EX, 2 DL, 3 MO.
class VXOBJ_API CVXLOCKFILE : public CVXLOCK {
public:
    void Lock() override;
    void Unlock() override;

protected:
    CVXLOCKFILE(CVXFILE& file, short mode) : m_file(&file), m_mode(mode) {}
    ~CVXLOCKFILE() override;

private:
    CVXFILE* m_file;
    short m_mode;
};

#define VXOBJ_LOCKKIND(NAME, BASE, TARGET, MODE)                                                             \
    class VXOBJ_API NAME : public BASE {                                                                     \
    public:                                                                                                  \
        NAME(TARGET& target, int lockNow) : BASE(target, MODE)                                               \
        {                                                                                                    \
            if (lockNow) Lock();                                                                             \
        }                                                                                                    \
                                                                                                             \
    protected:                                                                                               \
        ~NAME() override {}                                                                                  \
    };
VXOBJ_LOCKKIND(CVXLOCKFILESH, CVXLOCKFILE, CVXFILE, 0)
VXOBJ_LOCKKIND(CVXLOCKFILEEX, CVXLOCKFILE, CVXFILE, 1)
VXOBJ_LOCKKIND(CVXLOCKFILEDL, CVXLOCKFILE, CVXFILE, 2)
VXOBJ_LOCKKIND(CVXLOCKFILEMO, CVXLOCKFILE, CVXFILE, 3)

// A record lock keeps the file and position it locked: it unlocks that
// position even after the record object moved elsewhere.
class VXOBJ_API CVXLOCKRECORD : public CVXLOCK {
public:
    void Lock() override;
    void Unlock() override;

protected:
    CVXLOCKRECORD(CVXRECORD& record, short mode) : m_record(&record), m_mode(mode) {}
    ~CVXLOCKRECORD() override;

private:
    CVXRECORD* m_record;
    CVXFILE* m_file = nullptr;
    long m_pos = 0;
    short m_mode;
};

VXOBJ_LOCKKIND(CVXLOCKRECORDMO, CVXLOCKRECORD, CVXRECORD, 3)
VXOBJ_LOCKKIND(CVXLOCKRECORDRD, CVXLOCKRECORD, CVXRECORD, 4)
#undef VXOBJ_LOCKKIND

class VXOBJ_API CVXLOCKVRACMO : public CVXLOCK {
public:
    CVXLOCKVRACMO(CVXVRAC& vrac, int lockNow) : m_vrac(&vrac)
    {
        if (lockNow) Lock();
    }
    void Lock() override;
    void Unlock() override;

protected:
    ~CVXLOCKVRACMO() override;

private:
    CVXVRAC* m_vrac;
};

} // namespace VodexObjet
