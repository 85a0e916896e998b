// Client operations on records, vracs, aux data and temporary indexes.
#include <cstring>
#include <vector>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/client/vxclient.h"
#include "vodex/core/vodexerr.h"

namespace VodexCore::VodexClient {

namespace {

constexpr unsigned READREPLY = 18;
constexpr unsigned AUXTEXTMAX = 1024;     // with its zero
constexpr unsigned DIRECTREADMAX = 16384; // the largest block a direct read hands out

bool IsZeroGuid(const GUID* g)
{
    static const GUID zero = {};
    return !g || std::memcmp(g, &zero, sizeof zero) == 0;
}

} // namespace

// ---- reading records --------------------------------------------------------------

short CVXCLIENT::ReadRecord(uint16_t op, short index, void* buffer, const tagTMARQUEUR* from,
                            tagTMARQUEUR* marq, int32_t* fi, uint32_t extra, bool hasExtra)
{
    if (fi) *fi = 0;
    const unsigned recLen = GetRecLen(GetRec(index));
    CREQUEST req(op);
    req.U16(static_cast<uint16_t>(index));
    if (hasExtra) req.U32(extra);
    req.U16(buffer ? 1 : 0);
    if (from) req.Marker(*from);
    CREPLY reply;
    const short status = Exchange(req, reply, READREPLY);
    const uint16_t end = reply.U16(6);
    const unsigned rest = Rest(reply, READREPLY);
    if (end == 0 && buffer)
        ReadVar(buffer, rest, recLen);
    else
        ReadVar(nullptr, rest, 0);
    if (fi) *fi = end;
    if ((op == OP_LECTNB) && status != 0 && fi) *fi = 1;
    if (marq) reply.Marker(8, marq);
    return status;
}

short CVXCLIENT::ReadSearch(short index, short kind, void* image, tagTMARQUEUR* marq, int32_t* fi)
{
    if (fi) *fi = 0;
    const unsigned recLen = GetRecLen(GetRec(index));
    uint8_t key[VDX_MAXKEYLEN] = {};
    const short keyLen = GetIndex(image, index, key);
    CREQUEST req(OP_READSEARCH);
    req.U16(static_cast<uint16_t>(kind)).U16(static_cast<uint16_t>(index));
    CREPLY reply;
    const short status = Exchange(req, reply, READREPLY, key, static_cast<unsigned>(keyLen));
    const uint16_t end = reply.U16(6);
    const unsigned rest = Rest(reply, READREPLY);
    // A record found comes even when the end indicator is set.
    if (end == 0 || status == 0)
        ReadVar(image, rest, recLen);
    else
        ReadVar(nullptr, rest, 0);
    if (fi) *fi = end;
    if (marq) reply.Marker(8, marq);
    return status;
}

short CVXCLIENT::TestKey(short index, void* image)
{
    uint8_t key[VDX_MAXKEYLEN] = {};
    const short keyLen = GetIndex(image, index, key);
    CREQUEST req(OP_TESTKEY);
    req.U16(static_cast<uint16_t>(index));
    CREPLY reply;
    return Exchange(req, reply, 6, key, static_cast<unsigned>(keyLen));
}

short CVXCLIENT::ReadFirst(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadRecord(OP_READFIRST, index, buffer, nullptr, marq, fi, 0, false);
}

short CVXCLIENT::ReadLast(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadRecord(OP_READLAST, index, buffer, nullptr, marq, fi, 0, false);
}

short CVXCLIENT::ReadPrevious(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    const tagTMARQUEUR from = *marq;
    return ReadRecord(OP_READPREVIOUS, index, buffer, &from, marq, fi, 0, false);
}

short CVXCLIENT::ReadNext(short index, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    const tagTMARQUEUR from = *marq;
    return ReadRecord(OP_READNEXT, index, buffer, &from, marq, fi, 0, false);
}

short CVXCLIENT::LectNb(short index, uint32_t rank, void* buffer, tagTMARQUEUR* marq, int32_t* fi)
{
    return ReadRecord(OP_LECTNB, index, buffer, nullptr, marq, fi, rank, true);
}

short CVXCLIENT::GetRelative(short index, int32_t n, void* buffer, int32_t* moved, tagTMARQUEUR* marq,
                             int32_t* fi)
{
    if (fi) *fi = 0;
    const unsigned recLen = GetRecLen(GetRec(index));
    CREQUEST req(OP_GETRELATIVE);
    req.U16(static_cast<uint16_t>(index)).U32(static_cast<uint32_t>(n)).U16(buffer ? 1 : 0).Marker(*marq);
    CREPLY reply;
    const short status = Exchange(req, reply, 22);
    const uint16_t end = reply.U16(6);
    const unsigned rest = Rest(reply, 22);
    if (end == 0 && buffer)
        ReadVar(buffer, rest, recLen);
    else
        ReadVar(nullptr, rest, 0);
    if (fi) *fi = status != 0 ? 1 : end;
    reply.Marker(8, marq);
    if (moved) *moved = static_cast<int32_t>(reply.U32(18));
    return status;
}

// ---- writing records ------------------------------------------------------------

void CVXCLIENT::WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid, uint32_t)
{
    const unsigned recLen = GetRecLen(file);
    const bool withId = !IsZeroGuid(guid);
    CREQUEST req(withId ? OP_WRITERECORDID : OP_WRITERECORD);
    req.U16(static_cast<uint16_t>(file));
    if (withId) req.Bytes(guid, 16);
    CREPLY reply;
    Exchange(req, reply, 16, image, recLen);
    // The record as the server stored it (counters filled in).
    ReadVar(image, Rest(reply, 16), recLen);
    reply.Marker(6, marq);
}

uint16_t CVXCLIENT::UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t)
{
    const unsigned recLen = GetRecLen(file);
    CREQUEST req(OP_UPDATERECORD);
    req.U16(static_cast<uint16_t>(file)).Marker(*marq);
    CREPLY reply;
    Exchange(req, reply, 18, image, recLen);
    Drain(Rest(reply, 18));
    reply.Marker(6, marq);
    const uint16_t mod = reply.U16(16);
    SetLastMod(file, mod);
    return mod;
}

void CVXCLIENT::DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t)
{
    CREQUEST req(OP_DELETERECORD);
    req.U16(static_cast<uint16_t>(file)).Marker(*marq);
    CREPLY reply;
    Exchange(req, reply, 16);
    Drain(Rest(reply, 16));
    reply.Marker(6, marq);
}

// ---- vracs ------------------------------------------------------------------------

void CVXCLIENT::LitVrac(short vrac, short len, void* buffer)
{
    CREPLY reply;
    Simple(OP_LITVRAC, {static_cast<uint16_t>(vrac), static_cast<uint16_t>(len)}, reply, 6);
    const unsigned rest = Rest(reply, 6);
    // No more than the size asked, whatever the server sends.
    ReadVar(buffer, rest, buffer && len > 0 ? static_cast<unsigned>(len) : 0);
}

void CVXCLIENT::EcritVrac(short vrac, short len, const void* buffer)
{
    const unsigned n = len > 0 && buffer ? static_cast<unsigned>(len) : 0;
    CREQUEST req(OP_ECRITVRAC);
    req.U16(static_cast<uint16_t>(vrac)).U16(static_cast<uint16_t>(n));
    CREPLY reply;
    Exchange(req, reply, 6, buffer, n);
    Drain(Rest(reply, 6));
}

bool CVXCLIENT::IsVracStored(short vrac)
{
    CREPLY reply;
    const short status = Simple(OP_EXISTVRAC, {static_cast<uint16_t>(vrac)}, reply, 6);
    Drain(Rest(reply, 6));
    return status == 0;
}

// ---- positions, direct reads, counts ----------------------------------------------

void CVXCLIENT::SetRecordPos(short index, uint32_t rec, void* buffer, tagTMARQUEUR* marq)
{
    const unsigned recLen = GetRecLen(GetRec(index));
    CREQUEST req(OP_SETRECORDPOS);
    req.U16(static_cast<uint16_t>(index)).U32(rec).U16(buffer ? 1 : 0);
    CREPLY reply;
    Exchange(req, reply, 16);
    ReadVar(buffer, Rest(reply, 16), buffer ? recLen : 0);
    reply.Marker(6, marq);
}

short CVXCLIENT::GetDirect(short* kind, uint32_t* adr, uint32_t* size, void* buffer, short* owner)
{
    CREQUEST req(OP_GETDIRECT);
    req.U16(static_cast<uint16_t>(*size)).U32(*adr);
    CREPLY reply;
    const short status = Exchange(req, reply, 16);
    const unsigned rest = Rest(reply, 16);
    if (status == 1) {
        ReadVar(nullptr, rest, 0);
        Fail(1, 1);
    }
    const short k = static_cast<short>(reply.U16(12));
    const short number = static_cast<short>(reply.U16(14));
    unsigned room = 0;
    if (buffer) {
        if (k == 1 && number >= 0 && number < GetFileNb())
            room = GetRecLen(number);
        else if (k == 0)
            room = DIRECTREADMAX;
    }
    ReadVar(buffer, rest, room);
    *kind = k;
    *adr = reply.U32(8);
    *size = reply.U16(6);
    *owner = number;
    return 0;
}

void CVXCLIENT::GetNbElem(short file, short index, uint32_t* count)
{
    CREPLY reply;
    Simple(OP_GETNBELEM, {static_cast<uint16_t>(file), static_cast<uint16_t>(index)}, reply, 10);
    Drain(Rest(reply, 10));
    *count = reply.U32(6);
}

short CVXCLIENT::Count(short index, uint32_t recA, uint32_t recB, uint32_t* count)
{
    *count = 0;
    CREQUEST req(OP_COUNT);
    req.U16(static_cast<uint16_t>(index)).U32(recA).U32(recB);
    CREPLY reply;
    const short status = Exchange(req, reply, 10);
    Drain(Rest(reply, 10));
    *count = status == 1 ? 0 : reply.U32(6);
    if (status == 1) Fail(1, 1);
    return 0;
}

void CVXCLIENT::LastFirst(short index, uint32_t rec, short* flags)
{
    CREQUEST req(OP_LASTFIRST);
    req.U16(static_cast<uint16_t>(index)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    *flags = static_cast<short>(reply.U16(6));
}

uint32_t CVXCLIENT::WalkTree(short index)
{
    CREPLY reply;
    Simple(OP_WALKTREE, {static_cast<uint16_t>(index)}, reply, 10);
    Drain(Rest(reply, 10));
    return reply.U32(6);
}

// ---- temporary indexes ----------------------------------------------------------

void CVXCLIENT::NewIndex(short file, short source, short nParts, const tagDEFSSINDEX* parts, void* user,
                         uint32_t first, uint32_t last, VXFILTERPROC filter, short* newIndex)
{
    const bool fill = !(first == 0xFFFFFFFFu && last == 0xFFFFFFFFu);
    SetFI(file, 0);
    CallMessProc(1, VXMSG_BEGIN, file, VXPROC_TMPINDEX, -1, 0, 0);
    short number = 0;
    bool received = false;
    try {
        if (nParts < 0 || nParts >= static_cast<short>(VDX_MAXKEYPARTS) || !parts) Fail(VXERR_BADFUNCTION, 0);
        std::vector<tagDEFSSINDEX> block(parts, parts + nParts + 1);
        for (tagDEFSSINDEX& p : block) Swap16(&p.nOffset);
        CREQUEST req(OP_NEWINDEX);
        req.U16(static_cast<uint16_t>(source))
            .U16(static_cast<uint16_t>(file))
            .U32(first)
            .U32(last)
            .U16(filter ? 1 : 0)
            .U16(static_cast<uint16_t>(nParts));
        CREPLY reply;
        Exchange(req, reply, 8, block.data(), static_cast<unsigned>(block.size() * sizeof(tagDEFSSINDEX)));
        Drain(Rest(reply, 8));
        number = static_cast<short>(reply.U16(6));
        received = true;
        NewTmpIndex(file, 1, nParts, parts, &number);

        if (fill) {
            const unsigned recLen = GetRecLen(file);
            std::vector<uint8_t> rec(recLen ? recLen : 1);
            CREPLY offer;
            WaitReply(offer, READREPLY);
            if (offer.Status() != 0 && offer.Status() != 1) {
                Drain(Rest(offer, READREPLY));
                Raise(offer.Status());
            }
            while (offer.U16(6) == 0) {
                bool accepted = true;
                if (filter) {
                    tagTMARQUEUR m;
                    offer.Marker(8, &m);
                    SetMarqueur(file, &m);
                    ReadVar(rec.data(), Rest(offer, READREPLY), recLen);
                    CvtGetApplRec(file, rec.data());
                    // The connection is between an offer and its answer: a
                    // call of the filter on this base is refused (-2500).
                    short answer;
                    {
                        m_bBusy = 1;
                        struct UNMARK {
                            short& busy;
                            ~UNMARK() { busy = 0; }
                        } unmark{m_bBusy};
                        answer = filter(user, rec.data());
                    }
                    if (answer != 0 && answer != 1) Fail(answer, answer);
                    accepted = answer != 0;
                    if (accepted) CvtSetInterface(file, number, rec.data(), false);
                    InitProc(VXPROC_TMPINDEX, file);
                } else {
                    ReadVar(nullptr, Rest(offer, READREPLY), 0);
                }
                if (CallMessProc(1, VXMSG_STEP, file, VXPROC_TMPINDEX, -1, 0, 0) != 0)
                    Fail(VXERR_CANCELLED, VXERR_CANCELLED);
                uint8_t key[VDX_MAXKEYLEN] = {};
                unsigned keyLen = 0;
                if (accepted && filter) keyLen = static_cast<unsigned>(GetIndex(rec.data(), number, key));
                CREQUEST answerReq(OP_INDEXANSWER);
                answerReq.U16(static_cast<uint16_t>(number)).U16(accepted ? 1 : 0).U16(0);
                Send(answerReq, key, keyLen);
                WaitReply(offer, READREPLY);
                if (offer.Status() != 0 && offer.Status() != 1) {
                    Drain(Rest(offer, READREPLY));
                    Raise(offer.Status());
                }
            }
            Drain(Rest(offer, READREPLY));
        }
        *newIndex = number;
        CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
    } catch (...) {
        if (received) {
            try {
                DisposeTmpIndex(number);
            } catch (...) {
            }
            // Abandoned on the server; its last offer is read and forgotten.
            try {
                if (m_conn && m_conn->nFail == 0) {
                    CREQUEST abort(OP_INDEXANSWER);
                    abort.U16(static_cast<uint16_t>(number)).U16(0).U16(1);
                    Send(abort);
                    CREPLY last;
                    ReadReply(last, READREPLY);
                    Drain(Rest(last, READREPLY));
                }
            } catch (...) {
            }
        }
        *newIndex = 0;
        try {
            CallMessProc(1, VXMSG_END, file, VXPROC_TMPINDEX, -1, 0, 0);
        } catch (...) {
        }
        throw;
    }
}

void CVXCLIENT::AddIndex(short index, uint32_t rec, void* image, const void*)
{
    uint8_t key[VDX_MAXKEYLEN] = {};
    unsigned keyLen = image ? static_cast<unsigned>(GetIndex(image, index, key)) : 0;
    CREQUEST req(OP_ADDINDEX);
    req.U16(static_cast<uint16_t>(index)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 6, key, keyLen);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::DisposeIndex(short index)
{
    TmpIndex(index); // -2374 for a permanent index: nothing is sent
    CREQUEST req(OP_DISPOSEINDEX);
    req.U16(static_cast<uint16_t>(index));
    CREPLY reply;
    Send(req);
    WaitReply(reply, 6);
    Drain(Rest(reply, 6));
    DisposeTmpIndex(index);
    Raise(reply.Status());
}

// ---- protection, aux data, stamps ---------------------------------------------------

void CVXCLIENT::GetRecordProt(short file, uint32_t rec, short* prot)
{
    CREQUEST req(OP_GETRECORDPROT);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    *prot = static_cast<short>(reply.U16(6));
}

void CVXCLIENT::SetRecordProt(short file, uint32_t rec, short prot)
{
    CREQUEST req(OP_SETRECORDPROT);
    req.U16(static_cast<uint16_t>(file)).U32(rec).U16(static_cast<uint16_t>(prot));
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

short CVXCLIENT::GetAuxData(short file, uint32_t rec, void* buffer)
{
    CREQUEST req(OP_GETAUXDATA);
    req.U16(static_cast<uint16_t>(file)).U32(rec).U16(buffer ? 1 : 0);
    CREPLY reply;
    const short status = Exchange(req, reply, 6);
    ReadVar(buffer, Rest(reply, 6), buffer && status == 0 ? GetAuxDataLen(file) : 0);
    return status;
}

void CVXCLIENT::SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t)
{
    const unsigned len = GetAuxDataLen(file);
    const bool present = buffer && len != 0;
    CREQUEST req(OP_SETAUXDATA);
    req.U16(static_cast<uint16_t>(file)).U32(rec).U16(present ? 1 : 0);
    CREPLY reply;
    Exchange(req, reply, 6, present ? buffer : nullptr, present ? len : 0);
    Drain(Rest(reply, 6));
}

short CVXCLIENT::IsRecInIndex(short index, uint32_t rec)
{
    CREQUEST req(OP_ISRECININDEX);
    req.U16(static_cast<uint16_t>(index)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

short CVXCLIENT::IsRecIndexModified(short index, uint32_t rec)
{
    CREQUEST req(OP_ISRECINDEXMODIFIED);
    req.U16(static_cast<uint16_t>(index)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

short CVXCLIENT::IsValidPos(short file, uint32_t rec)
{
    CREQUEST req(OP_ISVALIDPOS);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 8);
    Drain(Rest(reply, 8));
    return static_cast<short>(reply.U16(6));
}

void CVXCLIENT::GetRecordModification(short file, uint32_t rec, uint16_t* date, uint32_t* creator,
                                      uint32_t* stamp)
{
    CREQUEST req(OP_GETRECORDMODIFICATION);
    req.U16(static_cast<uint16_t>(file)).U32(rec);
    CREPLY reply;
    Exchange(req, reply, 16);
    Drain(Rest(reply, 16));
    if (date) *date = reply.U16(6);
    if (creator) *creator = reply.U32(8);
    if (stamp) *stamp = reply.U32(12);
}

void CVXCLIENT::SetRecordModification(short file, uint32_t rec, uint16_t date, uint32_t creator,
                                      uint32_t stamp)
{
    CREQUEST req(OP_SETRECORDMODIFICATION);
    req.U16(static_cast<uint16_t>(file)).U32(rec).U16(date).U32(creator).U32(stamp);
    CREPLY reply;
    Exchange(req, reply, 6);
    Drain(Rest(reply, 6));
}

void CVXCLIENT::SetAuxFieldFormule(short file, short n, const char* text)
{
    std::vector<char> copy;
    unsigned len = 0;
    if (text) {
        len = static_cast<unsigned>(strnlen(text, AUXTEXTMAX + 1));
        // At most 1024 characters, as the engine interface allows.
        if (len > AUXTEXTMAX) Fail(VXERR_BADFUNCTION, 0);
        copy.assign(text, text + len);
        copy.push_back(0);
        CvtSetCStr(copy.data(), static_cast<short>(copy.size() < AUXTEXTMAX ? copy.size() : AUXTEXTMAX));
    }
    CREQUEST req(OP_SETAUXDATATEXT);
    req.U16(static_cast<uint16_t>(file)).U16(static_cast<uint16_t>(n));
    CREPLY reply;
    Exchange(req, reply, 6, text ? copy.data() : nullptr, text ? len + 1 : 0);
    Drain(Rest(reply, 6));
    tagDEFAUXFIELDDESC desc;
    if (GetAuxDataFStruct(file, n, &desc) != 0) Fail(VXERR_BADFUNCTION, 0);
    if (text)
        desc.nFlags |= VDX_AUXFLAG_FORMULE;
    else
        desc.nFlags &= static_cast<uint16_t>(~VDX_AUXFLAG_FORMULE);
    SetAuxDataFStruct(file, n, &desc);
}

void CVXCLIENT::GetAuxFieldFormule(short file, short n, char* text)
{
    CREPLY reply;
    const short status =
        Simple(OP_GETAUXDATATEXT, {static_cast<uint16_t>(file), static_cast<uint16_t>(n)}, reply, 6);
    const unsigned rest = Rest(reply, 6);
    if (status != 0) {
        ReadVar(nullptr, rest, 0);
        text[0] = 0;
        return;
    }
    // The caller's buffer holds 1024 characters and the zero; a text may
    // come with its own zero.
    std::vector<char> field(AUXTEXTMAX + 2, 0);
    ReadVar(field.data(), rest, AUXTEXTMAX + 1);
    field[AUXTEXTMAX] = 0;
    CvtGetCStr(field.data(), static_cast<short>(AUXTEXTMAX));
    std::strcpy(text, field.data());
}

} // namespace VodexCore::VodexClient
