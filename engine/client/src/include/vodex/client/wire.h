// Records of the engine wire protocol: a 4-byte header (opcode, payload
// length, both 16-bit) and the payload; integers big-endian, texts in the
// stored character set, GUIDs as their 16 bytes.
//
// CREQUEST builds the header and the fixed fields of a request in stored
// order; the variable part (key, record, data, text) is handed to the
// transport behind it and counted in the header's length. A reply's fixed
// part is read into a CREPLY: ReadReply turns its header and status to the
// machine's order, the further fields are read with the Reply... accessors.
#pragma once

#include <cstdint>
#include <cstring>

#include "vodex/core/byteorder.h"
#include "vodex/core/vodextypes.h"

namespace VodexCore::VodexClient {

enum : uint16_t {
    OP_CONNECT = 1,
    OP_OPEN = 3,
    OP_FERME = 4,
    OP_LITVRAC = 5,
    OP_ECRITVRAC = 6,
    OP_READSEARCH = 7,
    OP_TESTKEY = 8,
    OP_READFIRST = 9,
    OP_READLAST = 10,
    OP_READPREVIOUS = 11,
    OP_READNEXT = 12,
    OP_WRITERECORD = 13,
    OP_UPDATERECORD = 14,
    OP_DELETERECORD = 15,
    OP_GETBASEFREE = 16,
    OP_SETBASELEN = 17,
    OP_SETRECORDPOS = 18,
    OP_GETDIRECT = 19,
    OP_LECTNB = 20,
    OP_GETNBELEM = 21,
    OP_COUNT = 22,
    OP_LASTFIRST = 23,
    OP_GETRELATIVE = 24,
    OP_NEWINDEX = 25,
    OP_ADDINDEX = 26,
    OP_DISPOSEINDEX = 27,
    OP_SETBASEMODE = 28,
    OP_GETUSERNB = 29,
    OP_LOCKFILE = 30,
    OP_UNLOCKFILE = 31,
    OP_LOCKRECORD = 32,
    OP_UNLOCKRECORD = 33,
    OP_LOCKVRAC = 34,
    OP_UNLOCKVRAC = 35,
    OP_ISFILELOCKDL = 36,
    OP_ISFILELOCKMO = 37,
    OP_ISRECLOCKMO = 38,
    OP_NOTIFY = 39,
    OP_POLL = 40,
    OP_INDEXANSWER = 41,
    OP_CANCEL = 42,
    OP_GETMODIF = 43,
    OP_NEWFILE = 44,
    OP_DISPOSEFILE = 45,
    OP_REGISTERFILE = 46,
    OP_UNREGISTERFILE = 47,
    OP_WALKTREE = 48,
    OP_GETBASELEN = 49,
    OP_SETGROWSIZE = 50,
    OP_GETGROWSIZE = 51,
    OP_GETRECORDPROT = 52,
    OP_SETRECORDPROT = 53,
    OP_CHANGEDESC = 54,
    OP_GETAUXDATA = 55,
    OP_SETAUXDATA = 56,
    OP_GETSERVEURDESC = 57,
    OP_REGISTERUSER = 58,
    OP_UNREGISTERUSER = 59,
    OP_REGISTERMESSAGE = 60,
    OP_UNREGISTERMESSAGE = 61,
    OP_SENDMESSAGE = 62,
    OP_RECEIVEMESSAGE = 63,
    OP_GETUSERIDNAME = 64,
    OP_GETUSERCONNECTED = 65,
    OP_GETUSERDESC = 66,
    OP_ISRECININDEX = 67,
    OP_ISRECINDEXMODIFIED = 68,
    OP_GETFILELOCKDESC = 69,
    OP_ISVALIDPOS = 70,
    OP_GETRECORDMODIFICATION = 71,
    OP_BASEREPLICATE = 72,
    OP_GETBASEREPLICATION = 73,
    OP_SETBASELINK = 74,
    OP_GETBASELINK = 75,
    OP_GETBASELINKNB = 76,
    OP_GETBASELINKIND = 77,
    OP_EXISTVRAC = 78,
    OP_SETAUXDATATEXT = 79,
    OP_GETAUXDATATEXT = 80,
    OP_SETAUXCREATOR = 81,
    OP_SETBASEREPLICATION = 82,
    OP_SETRECORDMODIFICATION = 83,
    OP_SETBASEGUID = 84,
    OP_SETSITE = 85,
    OP_RMVSITE = 86,
    OP_SETABONNEMENT = 87,
    OP_RMVABONNEMENT = 88,
    OP_SETRECORDLOG = 89,
    OP_GETRECORDLOG = 90,
    OP_ADDRMVLOG = 91,
    OP_ISSYNCHRONIZE = 92,
    OP_SYNCHRONIZE = 93,
    OP_SYNCHROFILEBEGIN = 94,
    OP_SYNCHROFILEEND = 95,
    OP_SYNCHROBEGININTEGRATION = 96,
    OP_SYNCHROENDINTEGRATION = 97,
    OP_SYNCHROBEGINEXTRACTION = 98,
    OP_SYNCHROENDEXTRACTION = 99,
    OP_READEXTERNALIDENTIFIANT = 101,
    OP_LOGFIRST = 102,
    OP_LOGNEXT = 103,
    OP_RMVLOGFIRST = 104,
    OP_RMVLOGNEXT = 105,
    OP_PURGELOG = 106,
    OP_UNSYNCHRONIZE = 107,
    OP_WRITERECORDID = 108,
};

constexpr uint32_t WIRE_PROTOCOL_VERSION = 0x20000;
constexpr unsigned WIRE_HEADER = 4;
constexpr unsigned WIRE_MARKER = 10;
constexpr unsigned WIRE_MAXFIXED = 280; // room for every fixed request part and reply

// The 10-byte wire form of a position marker.
inline void PutMarker(uint8_t* p, const tagTMARQUEUR& m)
{
    StoreBE32(p, m.nPos);
    StoreBE32(p + 4, m.nRec);
    uint16_t w = static_cast<uint16_t>(m.nIndex) & 0x7FFF;
    if (m.nValid) w |= 0x8000;
    StoreBE16(p + 8, w);
}
inline void GetMarker(const uint8_t* p, tagTMARQUEUR* m)
{
    m->nPos = LoadBE32(p);
    m->nRec = LoadBE32(p + 4);
    uint16_t w = LoadBE16(p + 8);
    uint16_t v = w & 0x7FFF;
    if (v & 0x4000) v |= 0x8000; // sign of the 15-bit value
    m->nIndex = static_cast<int16_t>(v);
    m->nValid = (w & 0x8000) ? 1 : 0;
}

class CREQUEST {
public:
    explicit CREQUEST(uint16_t op)
    {
        StoreBE16(m_data, op);
        m_size = WIRE_HEADER;
    }
    CREQUEST& U16(uint16_t v)
    {
        StoreBE16(Room(2), v);
        return *this;
    }
    CREQUEST& U32(uint32_t v)
    {
        StoreBE32(Room(4), v);
        return *this;
    }
    // Bytes that travel as they are (GUIDs, identifiers, texts already set).
    CREQUEST& Bytes(const void* p, unsigned n)
    {
        std::memcpy(Room(n), p, n);
        return *this;
    }
    CREQUEST& Marker(const tagTMARQUEUR& m)
    {
        PutMarker(Room(WIRE_MARKER), m);
        return *this;
    }
    // Sets the header's payload length: the fixed fields and `extra` bytes
    // of variable part.
    void Close(unsigned extra) { StoreBE16(m_data + 2, static_cast<uint16_t>(m_size - WIRE_HEADER + extra)); }
    const uint8_t* Data() const { return m_data; }
    unsigned Size() const { return m_size; }

private:
    uint8_t* Room(unsigned n)
    {
        uint8_t* p = m_data + m_size;
        m_size += n;
        return p;
    }
    uint8_t m_data[WIRE_MAXFIXED] = {};
    unsigned m_size = 0;
};

// The fixed part of a reply. Header and status in machine order once read.
struct CREPLY {
    uint8_t b[WIRE_MAXFIXED] = {};
    uint16_t Op() const { return LoadNE16(b); }
    uint16_t Len() const { return LoadNE16(b + 2); }
    short Status() const { return static_cast<short>(LoadNE16(b + 4)); }
    // Fields behind the status, by offset in the record (header included).
    uint16_t U16(unsigned off) const { return LoadBE16(b + off); }
    uint32_t U32(unsigned off) const { return LoadBE32(b + off); }
    void Marker(unsigned off, tagTMARQUEUR* m) const { GetMarker(b + off, m); }
    const uint8_t* At(unsigned off) const { return b + off; }
};

} // namespace VodexCore::VodexClient
