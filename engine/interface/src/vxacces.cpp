// C API: record access (VX_Acces and its seventeen modes) and the position,
// count and record-header functions that go with it.
//
// The modes that take a record image or a key work on a copy in a movable
// block: a failing write leaves the caller's record untouched, and the
// marker and end indicator are stored only after the operation returned.
#include <cstring>

#include "vxcall.h"

using namespace VodexIntf;
using namespace VodexCore;

namespace {

bool TakesIndex(short mode)
{
    return mode == VXACC_TESTKEY || (mode >= VXACC_FIRST && mode <= VXACC_EQGREATER) || mode == VXACC_EQUAL;
}

bool TakesFile(short mode)
{
    return (mode >= VXACC_INSERT && mode <= VXACC_DELETE) || mode == VXACC_DELETE15 ||
           mode == VXACC_CHECKFILE;
}

bool NeedsBuffer(short mode)
{
    return (mode >= VXACC_TESTKEY && mode <= VXACC_REWRITE) ||
           (mode >= VXACC_LESSER && mode <= VXACC_EQGREATER) || mode == VXACC_EQUAL;
}

short Acces(CVODEX& vx, short mode, short number, void* buffer)
{
    if (mode < VXACC_TESTKEY || mode > VXACC_EQUAL) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    short file = 0;
    if (TakesIndex(mode)) {
        vx.ValidIndex(number);
        file = vx.GetRec(number);
    } else if (TakesFile(mode)) {
        vx.ValidRecord(number);
        file = number;
    }
    vx.InitProc(mode, file);
    if (mode == VXACC_NOP13 || mode == VXACC_NOP14 || mode == VXACC_CHECKFILE) return 0;
    if (NeedsBuffer(mode)) Need(buffer);

    const unsigned long len = vx.GetRecLen(file);
    tagTMARQUEUR marq = {};
    int32_t fi = 0;
    switch (mode) {
    case VXACC_TESTKEY: {
        CCOPY copy(len, buffer, len);
        vx.CvtSetInterface(file, number, copy.Get(), false);
        return vx.TestKey(number, copy.Get());
    }
    case VXACC_INSERT: {
        CCOPY copy(len, buffer, len);
        vx.CvtSetApplRec(file, copy.Get());
        vx.WriteRecord(file, copy.Get(), &marq, nullptr, 0);
        vx.SetMarqueur(file, &marq);
        vx.CvtGetApplRec(file, copy.Get());
        std::memcpy(buffer, copy.Get(), len);
        return 0;
    }
    case VXACC_REWRITE: {
        CCOPY copy(len, buffer, len);
        vx.CvtSetApplRec(file, copy.Get());
        vx.GetMarqueur(file, &marq);
        vx.UpdateRecord(file, copy.Get(), &marq, 0);
        vx.SetMarqueur(file, &marq);
        return 0;
    }
    case VXACC_DELETE:
    case VXACC_DELETE15:
        vx.GetMarqueur(file, &marq);
        vx.DeleteRecord(file, &marq, 0);
        vx.SetMarqueur(file, &marq);
        return 0;
    case VXACC_FIRST:
    case VXACC_LAST:
    case VXACC_PREVIOUS:
    case VXACC_NEXT: {
        short r;
        if (mode == VXACC_FIRST) {
            r = vx.ReadFirst(number, buffer, &marq, &fi);
        } else if (mode == VXACC_LAST) {
            r = vx.ReadLast(number, buffer, &marq, &fi);
        } else {
            vx.GetMarqueur(file, &marq);
            r = mode == VXACC_PREVIOUS ? vx.ReadPrevious(number, buffer, &marq, &fi)
                                       : vx.ReadNext(number, buffer, &marq, &fi);
        }
        vx.SetMarqueur(file, &marq);
        vx.SetFI(file, fi);
        if (r == 0 && fi == 0 && buffer) vx.CvtGetApplRec(file, buffer);
        return r;
    }
    default: { // VXACC_LESSER to VXACC_EQGREATER and VXACC_EQUAL: key searches
        CCOPY copy(len, buffer, len);
        vx.CvtSetInterface(file, number, copy.Get(), false);
        short r = vx.ReadSearch(number, mode, copy.Get(), &marq, &fi);
        if (fi != 0) {
            // Off an end: the back-end may have read the end record, which
            // neither reaches the buffer nor becomes the current record (a
            // rewrite would put the caller's buffer over it).
            marq.nRec = 0;
            marq.nValid = 0;
        }
        vx.SetMarqueur(file, &marq);
        vx.SetFI(file, fi);
        if (fi != 0) return 1;
        vx.CvtGetApplRec(file, copy.Get());
        std::memcpy(buffer, copy.Get(), len);
        return r;
    }
    }
}

// The functions that first need an index's file: they enter the base and
// check the index before they record their code.
short IndexFile(CVODEX& vx, short op, short index)
{
    vx.ValidIndex(index);
    short file = vx.GetRec(index);
    vx.InitProc(op, file);
    return file;
}

} // namespace

extern "C" {

short WINAPI VX_Acces(short base, short mode, short number, void* buffer)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) { return Acces(vx, mode, number, buffer); });
}

int32_t WINAPI VX_GetFI(short base, short file)
{
    int32_t fi = 1;
    short r = Call(base, VXOP_NONE, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        fi = vx.GetFI(file);
    });
    return r ? 1 : fi;
}

short WINAPI VX_GetIndMod(short base, short file, unsigned short* mod)
{
    return Call(base, VXOP_NONE, file, [&](CVODEX& vx) {
        Need(mod);
        vx.ValidRecord(file);
        *mod = vx.GetLastMod(file);
    });
}

short WINAPI VX_GetRecordPos(short base, short file, uint32_t* pos)
{
    return Call(base, VXOP_GETRECORDPOS, file, [&](CVODEX& vx) -> short {
        Need(pos);
        vx.ValidRecord(file);
        tagTMARQUEUR m;
        vx.GetMarqueur(file, &m);
        *pos = m.nRec;
        return m.nValid == 0 ? 1 : 0;
    });
}

short WINAPI VX_SetRecordPos(short base, short index, uint32_t pos, void* buffer)
{
    return Call(base, VXOP_SETRECORDPOS, 0, [&](CVODEX& vx) {
        vx.ValidIndex(index);
        short file = vx.GetRec(index);
        vx.SetFI(file, 0);
        vx.InitProc(VXOP_SETRECORDPOS, file);
        tagTMARQUEUR m;
        vx.GetMarqueur(file, &m);
        vx.SetRecordPos(index, pos, buffer, &m);
        vx.SetMarqueur(file, &m);
        if (buffer) vx.CvtGetApplRec(file, buffer);
    });
}

short WINAPI VX_GetDirect(short base, short* kind, uint32_t* position, uint32_t* length, void* buffer,
                          short* number)
{
    return Call(base, VXOP_GETDIRECT, 0, [&](CVODEX& vx) -> short {
        Need(kind);
        Need(position);
        Need(length);
        Need(number);
        short n = 0;
        short r = vx.GetDirect(kind, position, length, buffer, &n);
        *number = n;
        if (r != 0) return 1;
        if (buffer && *kind == 0) vx.CvtGetApplVrac(n, buffer);
        if (buffer && *kind == 1) vx.CvtGetApplRec(n, buffer);
        return 0;
    });
}

short WINAPI VX_LectNb(short base, short index, uint32_t rank, void* buffer)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) -> short {
        short file = IndexFile(vx, VXOP_LECTNB, index);
        tagTMARQUEUR m;
        int32_t fi = 0;
        vx.GetMarqueur(file, &m);
        short r = vx.LectNb(index, rank, buffer, &m, &fi);
        vx.SetFI(file, fi);
        if (r == 0) {
            vx.SetMarqueur(file, &m);
            if (buffer) vx.CvtGetApplRec(file, buffer);
        }
        return r;
    });
}

short WINAPI VX_GetRelative(short base, short index, int32_t offset, void* buffer, int32_t* moved)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) -> short {
        short file = IndexFile(vx, VXOP_GETRELATIVE, index);
        Need(moved);
        tagTMARQUEUR m;
        int32_t fi = 0;
        vx.GetMarqueur(file, &m);
        short r = vx.GetRelative(index, offset, buffer, moved, &m, &fi);
        vx.SetFI(file, fi);
        if (r == 0) {
            vx.SetMarqueur(file, &m);
            if (buffer) vx.CvtGetApplRec(file, buffer);
        }
        return r;
    });
}

short WINAPI VX_GetNbElem(short base, short file, short index, uint32_t* count)
{
    return Call(base, VXOP_GETNBELEM, file, [&](CVODEX& vx) {
        Need(count);
        vx.ValidRecord(file);
        vx.GetNbElem(file, index, count);
    });
}

short WINAPI VX_Count(short base, short index, uint32_t pos1, uint32_t pos2, uint32_t* count)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) -> short {
        short file = IndexFile(vx, VXOP_COUNT, index);
        vx.SetFI(file, 0);
        try {
            Need(count);
            return vx.Count(index, pos1, pos2, count);
        } catch (...) {
            vx.SetFI(file, 1);
            throw;
        }
    });
}

short WINAPI VX_LastFirst(short base, short index, uint32_t pos, short* where)
{
    return Call(base, NOOP, 0, [&](CVODEX& vx) {
        IndexFile(vx, VXOP_LASTFIRST, index);
        Need(where);
        vx.LastFirst(index, pos, where);
    });
}

short WINAPI VX_GetRecordProt(short base, short file, uint32_t pos, short* prot)
{
    return Call(base, VXOP_GETRECORDPROT, file, [&](CVODEX& vx) {
        Need(prot);
        vx.ValidRecord(file);
        vx.GetRecordProt(file, pos, prot);
    });
}

short WINAPI VX_SetRecordProt(short base, short file, uint32_t pos, short prot)
{
    return Call(base, VXOP_SETRECORDPROT, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        vx.SetRecordProt(file, pos, prot);
    });
}

short WINAPI VX_GetRecordModification(short base, short file, uint32_t pos, uint16_t* a, uint32_t* b,
                                      uint32_t* c)
{
    return Call(base, VXOP_GETRECORDMODIFICATION, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        vx.GetRecordModification(file, pos, a, b, c);
    });
}

short WINAPI VX_SetRecordModification(short base, short file, uint32_t pos, uint16_t a, uint32_t b,
                                      uint32_t c)
{
    return Call(base, VXOP_SETRECORDMODIFICATION, file, [&](CVODEX& vx) {
        vx.ValidRecord(file);
        vx.SetRecordModification(file, pos, a, b, c);
    });
}

} // extern "C"
