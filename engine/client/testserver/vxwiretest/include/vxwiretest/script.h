// Scripts of the test server's scripted mode and the record of what arrived.
//
// A script is a text file, one step per line ('#' starts a comment):
//   accept            take the next connection (the first step that talks
//                     takes the first one itself)
//   expect OP         read one whole request; its opcode must be OP
//   expect OP HEX     ... and its payload exactly these bytes ("-": empty)
//   send HEX          write these bytes in one write (one pipe message)
//   delay MS          sleep
//   close             close the connection
//   open MODE PATH    send the reply to an open request for the local base
//                     at PATH, with its description stream, as the serving
//                     mode would (the base is opened and closed for it)
// Once the steps are run, the server goes on reading and recording what the
// client sends, answering nothing, until the client closes.
//
// The server's record (its log file), one line per event:
//   accept C          connection C (from 1) taken
//   piece C N         one read of N bytes arrived (over a pipe: a message)
//   req C OP HEX      one whole request arrived
//   mismatch C TEXT   a request differed from the script's expectation
//   closed C          the peer closed connection C, or the script did
//   done              the script ran to its end and its last connection closed
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vxwiretest/wirecodec.h"

namespace VxWire {

struct SCRIPTSTEP {
    enum KIND { ACCEPT, EXPECT, SEND, DELAY, CLOSE, OPEN } kind = ACCEPT;
    uint16_t op = 0;
    bool anyPayload = true;
    BYTES bytes;      // the expected payload, or what to send
    int ms = 0;       // a delay, or the open mode
    std::string path; // the base of an open
};

// False with the line number in `badLine` when a line is not a step.
bool ParseScript(const std::string& text, std::vector<SCRIPTSTEP>& steps, int* badLine);

// One request as the server recorded it.
struct ARRIVED {
    int conn = 0;
    uint16_t op = 0;
    BYTES payload;
};

// The server's record, read back.
struct WIRELOG {
    std::vector<ARRIVED> requests;
    std::vector<std::string> mismatches;
    std::vector<std::pair<int, size_t>> pieces; // connection, bytes of one read
    int accepted = 0;
    int closed = 0;
    bool done = false;

    std::vector<uint16_t> Opcodes() const;
    size_t Count(uint16_t op) const;
    // The requests with that opcode, in order of arrival.
    std::vector<ARRIVED> Of(uint16_t op) const;
};

WIRELOG ParseWireLog(const std::string& text);

} // namespace VxWire
