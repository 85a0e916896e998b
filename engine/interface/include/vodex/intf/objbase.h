// The object API (VodexObjet): what every header of it shares. The export
// decoration, the forward names of the shells and of their implementation
// interfaces, the observer message, the program's factory and the record
// interface.
//
// Every shell holds one owned pointer to an implementation object that
// VodexCore::CVODEXFACTORY made for it, and forwards its operations with the
// same name and arguments. Failures travel as GXCore::FAILINFO.
//
// windows.h is included on purpose: members named CreateFile, GetUserName
// and SendMessage are declared under their A names, as windows.h maps them
// in every unit.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/observer.h"
#include "gxcore/shareobj.h"
#include "vodex/core/description.h"
#include "vodex/core/vodextypes.h"
#include "vodex/files/vxfile.h"

#if defined(VODEXINTF_BUILD)
#define VXOBJ_API __declspec(dllexport)
#else
#define VXOBJ_API __declspec(dllimport)
#endif

namespace VodexSQL {
class CVXCONNECTION;
class CVXCOMMAND;
} // namespace VodexSQL

namespace VodexObjet {
class CVXDATABASE;
class CVXFACTORY;
class CVXFILE;
class CVXVRAC;
class CVXINDEX;
class CVXRECORD;
class CVXRECORDAUX;
class CVXLOCK;
class CVXLOG;
class CVXLOGITERATOR;
class CVXOBSERVABLEMSG;
} // namespace VodexObjet

namespace VodexCore {
class CVODEX;
class CDATABASEIMPL;
class CFILEIMPL;
class CVRACIMPL;
class CRECORDIMPL;
class CRECORDAUXIMPL;
class CINDEXIMPL;
class CLOGIMPL;
class CLOGITERATORIMPL;
class CVODEXFACTORY;
class CDATABASEVODEXIMPL;
class CFILEVODEXIMPL;
class CINDEXVODEXIMPL;
class CRECORDVODEXIMPL;
class CLOGITERATORVODEXIMPL;
} // namespace VodexCore

namespace VodexObjet {

using VodexCore::tagDEFAUXFIELD;
using VodexCore::tagDEFFILEINDEX;
using VodexCore::tagDEFSQLFIELD;
using VodexCore::tagDEFSSINDEX;
using VodexCore::tagFILELOCKDESC;
using VodexCore::tagTMARQUEUR;
using VodexCore::tagUSERDESC;

// Message codes the object API routes (see CVXDATABASE::DispatchNotify).
enum : short {
    VXOBJMSG_RECINSERT = 4,
    VXOBJMSG_RECUPDATE = 5,
    VXOBJMSG_RECDELETE = 6,
    VXOBJMSG_VRAC7 = 7,
    VXOBJMSG_VRACWRITE = 8,
    VXOBJMSG_VRAC9 = 9,
    VXOBJMSG_CLOSING = 11,
};

// A notification of a base, as observers of the object API receive it.
// Lives on the deliverer's stack: observers copy what they keep.
class VXOBJ_API CVXOBSERVABLEMSG : public GXCore::COBSERVABLEMSG {
public:
    CVXOBSERVABLEMSG(short msg, short file, short wParam, LPARAM lParam, short user, unsigned long modif)
        : COBSERVABLEMSG(msg), m_file(file), m_wParam(wParam), m_lParam(lParam), m_user(user), m_modif(modif)
    {
    }
    CVXOBSERVABLEMSG(const CVXOBSERVABLEMSG& other) = default;
    CVXOBSERVABLEMSG& operator=(const CVXOBSERVABLEMSG& other)
    {
        COBSERVABLEMSG::operator=(other);
        m_file = other.m_file;
        m_wParam = other.m_wParam;
        m_lParam = other.m_lParam;
        m_user = other.m_user;
        m_modif = other.m_modif;
        return *this;
    }
    ~CVXOBSERVABLEMSG() override;

    // The file number, or the parameter-record number for codes 7 to 9.
    short GetFile() const { return m_file; }
    short GetwParam() const { return m_wParam; }
    // Pointer-sized, as the message procedure's lParam.
    LPARAM GetlParam() const { return m_lParam; }
    short GetUser() const { return m_user; }
    unsigned long GetModif() const { return m_modif; }

private:
    short m_file;
    short m_wParam;
    LPARAM m_lParam;
    short m_user;
    unsigned long m_modif;
};

// The program's factory of record, parameter-record and index objects. The
// database keeps it by pointer and never deletes it.
class VXOBJ_API CVXFACTORY {
public:
    virtual ~CVXFACTORY();
    virtual CVXRECORD* CreateRecord(CVXDATABASE* database, short file) = 0;
    virtual CVXVRAC* CreateVrac(CVXDATABASE* database, short vrac) = 0;
    virtual CVXINDEX* CreateIndex(CVXDATABASE* database, short index) = 0;

protected:
    CVXFACTORY() = default;
    CVXFACTORY(const CVXFACTORY&) {}
    CVXFACTORY& operator=(const CVXFACTORY&) { return *this; }
};

// The interface of every record class.
class VXOBJ_API CVXRECORDINTF {
public:
    virtual ~CVXRECORDINTF();
    virtual void ValidFields() = 0;
    virtual void Initialize() = 0;
    virtual void BeforeWrite() = 0;
    virtual void AfterWrite() = 0;
    virtual void BeforeUpdate() = 0;
    virtual void AfterUpdate() = 0;
    virtual void BeforeDelete() = 0;
    virtual void AfterDelete() = 0;
    virtual const void* GetImage() const = 0;
    virtual void* GetImage() = 0;
    virtual unsigned short GetImageSize() const = 0;
    virtual void DoEvalAuxData(CVXRECORDAUX& aux, short field) = 0;

protected:
    CVXRECORDINTF() = default;
    CVXRECORDINTF(const CVXRECORDINTF&) {}
    CVXRECORDINTF& operator=(const CVXRECORDINTF&) { return *this; }
};

} // namespace VodexObjet
