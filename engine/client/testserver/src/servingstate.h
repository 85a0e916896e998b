// What the serving mode shares between its connections: the bases opened
// through the local back-end, the users, the lock table and the notice and
// message queues. One mutex guards all of it and every engine call; no
// connection holds it while it waits for its client.
//
// Invariants:
//   1. a base is open in the local back-end while at least one connection
//      has it open (`users`), and is closed with the last of them;
//   2. every lock names a live connection that has the lock's base open; a
//      connection's locks, temporary indexes and files go with its close;
//   3. a connection's queues hold at most QUEUE_MAX entries.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vodex/core/local.h"

namespace VxWire {

constexpr size_t QUEUE_MAX = 256;
constexpr size_t USERS_MAX = 64; // the user list of the wire holds 64

struct SERVEDBASE {
    std::string key; // the path, upper case
    std::unique_ptr<VodexCore::VodexFile::CVXLOCAL> vx;
    int users = 0;
    bool single = false; // opened, or set, for one user only
};

enum LOCKWHAT { LOCK_FILE, LOCK_RECORD, LOCK_VRAC };

struct LOCKENTRY {
    SERVEDBASE* base = nullptr;
    LOCKWHAT what = LOCK_FILE;
    int16_t number = 0; // file or vrac
    uint32_t pos = 0;   // record position
    int owner = 0;      // user number
    uint16_t kind = 0;  // passed through, not interpreted
    int count = 0;      // nested locks of the owner
};

struct NOTICE {
    uint16_t file = 0, kind = 0, param = 0;
    uint32_t value = 0;
    uint16_t sender = 0; // the extra word: the user who notified
};

struct MESSAGE {
    uint16_t sender = 0;
    std::vector<uint8_t> text; // the 256-byte field as sent
};

struct USERENTRY {
    int user = 0;
    std::string name; // as the connect request carried it
    SERVEDBASE* base = nullptr;
    bool single = false;
    std::deque<NOTICE> notices;
    std::deque<MESSAGE> messages;
};

class CNULLNOTIF : public VodexCore::VODEXNOTIFMANAGERINTF {
public:
    short MessProc(short, short, short, short, short, intptr_t, short, uint32_t) override { return 0; }
    short WaitBegin(short, short, short, short) override { return 0; }
    void WaitEnd(short, short, short, short) override {}
    int IsWaiting() override { return 0; }
};

class CSERVINGSTATE {
public:
    std::mutex lock;
    std::string root;
    std::map<std::string, std::unique_ptr<SERVEDBASE>> bases;
    std::map<int, USERENTRY> users;
    std::vector<LOCKENTRY> locks;
    CNULLNOTIF notif;
    short nextBase = 1;

    // The users that have the base open.
    std::vector<int> UsersOf(const SERVEDBASE* base) const;
    // A lock of another user that keeps `user` from taking this one.
    bool Conflicts(const LOCKENTRY& want) const;
};

} // namespace VxWire
