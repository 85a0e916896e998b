// The replication log and the external-identifier chain of a local base
// (version 0x60000): kind-7 blocks of 62 content bytes, big-endian:
//
//   0 u32 record   4 u32 next in the log   8 u32 previous in the log
//   12 u32 next in the identifier chain   16 u16 operation (1 insert, 2 rewrite, 3 delete)
//   18 u16 packed date   20 u32 creator   24 i16 site reference (-1: this base)
//   26 u32 base replication stamp   30 32 bytes identifier (a GUID in the first
//   16 bytes, or the key of the file's external-identifier index)
//
// The block's owner byte is the record's file. The log is doubly linked, its
// ends in the dynamic block (offsets 40, 44); the identifier chain (removed
// records) is singly linked from dynamic-block offset 48.
//
// Invariants:
//  1. Every entry of the identifier chain is also on the log, and only delete
//     entries (operation 3) are put on the identifier chain: removing an entry
//     from the log takes it off the identifier chain too, so neither chain
//     ever leads to a released block.
//  2. A record's header holds the address of its entry (offset 24) only while
//     that entry is on the log and names the record; replication flag bit 0
//     says the record takes part in replication (it may outlive the entry).
//  3. A change is written block by block, links before the dynamic-block
//     fields that point at them; the caller commits once per operation.
#pragma once

#include <cstdint>

#include "localstore.h"

namespace VodexCore::VodexFile {

class CVXLOCAL;

constexpr uint32_t LOG_IDENT_LEN = 32; // identifier bytes of an entry
constexpr uint32_t LOG_GUID_LEN = 16;  // of them, a GUID identifier's

enum : uint16_t { LOGOP_INSERT = 1, LOGOP_REWRITE = 2, LOGOP_DELETE = 3 };

// One entry in machine order.
struct LOCALLOGENTRY {
    uint32_t record = 0;
    uint32_t next = 0;
    uint32_t prev = 0;
    uint32_t nextExt = 0;
    uint16_t operation = 0;
    uint16_t date = 0;
    uint32_t creator = 0;
    int16_t site = -1;
    uint32_t stamp = 0;
    uint8_t ident[LOG_IDENT_LEN] = {};
};

// The two chains over the storage of an open base. Nothing here commits.
class CLOCALREPLLOG {
public:
    explicit CLOCALREPLLOG(CLOCALSTORE& store) : m_store(store) {}

    // The base keeps the chains (version 0x60000).
    bool Present() const;
    uint32_t First() const { return m_store.Dyn().logFirst; }
    uint32_t FirstRemoved() const { return m_store.Dyn().extFirst; }

    // Reads the entry at adr; file receives the block's owner. -2428 for a
    // released block, -2017 for another kind or length.
    LOCALLOGENTRY Read(uint32_t adr, short* file = nullptr);
    // Rewrites the entry's content in place, links included as given.
    void Rewrite(uint32_t adr, short file, const LOCALLOGENTRY& e);
    // Appends an entry at the end of the log (its links are set here); its address.
    uint32_t Append(short file, LOCALLOGENTRY& e);
    // Appends an entry to the log and puts it at the head of the identifier chain.
    uint32_t AppendRemoved(short file, LOCALLOGENTRY& e);
    // Takes the entry out of the log (and of the identifier chain when it is
    // there) and releases its block.
    void Remove(uint32_t adr);
    // The entry of the file carrying the identifier (len bytes compared: 32
    // for a file with an external identifier, 16 otherwise), or 0: on the log
    // (skipping delete entries) or on the identifier chain.
    uint32_t Find(short file, const uint8_t* ident, uint32_t len);
    uint32_t FindRemoved(short file, const uint8_t* ident, uint32_t len);

    // Most entries a chain can hold (a walk going further loops: -2017).
    uint32_t MaxSteps() const;

private:
    void Write(uint32_t adr, uint16_t cell, short file, const LOCALLOGENTRY& e);
    uint32_t Link(short file, LOCALLOGENTRY& e);

    CLOCALSTORE& m_store;
};

// ---- helpers of the record writes' replication hooks --------------------------------

// Today's packed date (0xFF9F from 2028 on).
uint16_t LocalToday();
// The site reference an entry of the file gets: the synchronisation site while
// the file is being integrated, else -1.
short LocalLogSite(const CVXLOCAL& base, short file);
// The file (of the base) has an external-identifier index (flag 0x10).
bool LocalHasExternal(const CVXLOCAL& base, short file);
// Identifier length compared for a file: 32 with an external identifier, else 16.
uint32_t LocalIdentLen(CVXLOCAL& base, short file);
// The 32-byte identifier of a record (stored image) of a file with an
// external identifier: the key of that index, zero-padded. False (ident all
// zero) when the file has none.
bool LocalExternalKey(CVXLOCAL& base, short file, const void* image, uint8_t* ident);
// Journals an entry for a record: operation, today's date, the creator, the
// site of LocalLogSite, the base's current stamp and the identifier (32
// bytes, may be null for zeros); with removed it also heads the identifier
// chain. The address of the entry; the caller sets the record header's entry
// address and flag bit 0 and writes it.
uint32_t LocalJournal(CVXLOCAL& base, short file, uint32_t record, uint16_t operation, uint32_t creator,
                      const uint8_t* ident, bool removed = false);

// The purge that follows the removal of a site or a subscription and the end
// of an extraction: the entries made on this base for files with an external
// identifier, and the identifier chain's entries, that every subscription has
// received (stamp not above the oldest last replication). Commits each removal.
void LocalPurgeReplicated(CVXLOCAL& base);

} // namespace VodexCore::VodexFile
