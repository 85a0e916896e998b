// A local base for the serving mode's tests, made with the local back-end in
// the test process and closed before the server opens it: the set 3160
// (files F_ARTICLE 0 and F_FAMILLE 1, whose index IFA_CODE is 2), with
// F_FAMILLE records "F01".."Fnn", type = their number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vxwiretest/wirecodec.h"

namespace wiretest {

constexpr short FILE_FAMILLE = 1;
constexpr short INDEX_FACODE = 2;

struct SERVEBASE {
    std::string path;
    uint16_t recLen = 0;
    uint16_t codeOffset = 0, codeLen = 0, typeOffset = 0;
    uint8_t typeKeyType = 0;
    std::vector<VxWire::BYTES> records; // stored images, in key order
    size_t streamLen = 0;               // the description stream's length

    VxWire::BYTES Key(size_t i) const; // the IFA_CODE key of records[i]
};

// Makes a fresh base with `count` records; false (with a message) on failure.
bool MakeServeBase(const std::string& name, int count, SERVEBASE& out, std::string& error);

// Whether the local back-end opens the base (it is not left marked open).
bool ReopenLocally(const SERVEBASE& base);

} // namespace wiretest
