// The engine wire protocol as the test server speaks it: records, the field
// layouts of every opcode's request and reply, the position marker form.
//
// What holds for every record on the connection:
//   1. a record is a 4-byte header {opcode u16, payload length u16}, then
//      the payload; integers are big-endian, with no padding;
//   2. a reply's payload starts with its signed 16-bit status;
//   3. the fixed reply of an opcode is the header, the status and the reply
//      fields of the table (its size is what the client reads first); a
//      variable part (record, key, data, list, text) follows only where the
//      table ends its layout with "*";
//   4. GUIDs and opaque identifiers travel as their bytes, the link creator
//      (n32) in little-endian order; texts are fixed-size fields.
//
// One table (wirecodec.cpp) gives every opcode's layouts; the server decodes
// requests and encodes replies from it and the tests build their requests
// and golden bytes from it, so a layout is written once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VxWire {

using BYTES = std::vector<uint8_t>;

enum : int16_t {
    WIRE_OK = 0,
    WIRE_NOTFOUND = 1,
    WIRE_WAITLOCKS = -2703,  // interim: the request waits for a lock
    WIRE_SERVERWAIT = -2712, // interim: the request waits on the server
};

enum : uint16_t {
    OP_CONNECT = 1,
    OP_OPEN = 3,
    OP_FERME = 4,
    OP_NEWINDEX = 25,
    OP_INDEXANSWER = 41,
    OP_CANCEL = 42,
    OP_SYNCHROENDEXTRACTION = 99,
    OP_LAST = 108,
};

constexpr size_t WIRE_HEADER = 4;
constexpr size_t WIRE_MARKER = 10;
constexpr size_t WIRE_BASEHEADER = 78;

// One opcode's layouts. Field tokens, space separated: u16, u32, s32, n32
// (little-endian u32), guid (16 bytes), mark (10-byte marker), tN (text of N
// bytes), xN (N opaque bytes), u16[N] (N u16), and a final * for the
// variable part.
struct WIREOP {
    uint16_t op;
    const char* name;
    const char* request;
    const char* reply; // after the status
};

// The entry of an opcode, or null for 2, 100 and anything unknown.
const WIREOP* FindWireOp(uint16_t op);
// Size of the fixed fields of a layout (the * excluded).
size_t LayoutSize(const char* layout);
bool LayoutHasTail(const char* layout);
// Fixed reply size of an opcode, header and status included.
size_t FixedReplySize(uint16_t op);

// A field value: numbers in n, byte fields (texts, GUIDs, markers, opaque
// bytes, arrays) in b.
struct WIREVALUE {
    int64_t n = 0;
    BYTES b;
    WIREVALUE() = default;
    WIREVALUE(int64_t v) : n(v) {}
    WIREVALUE(BYTES v) : b(std::move(v)) {}
};

// Decoded fields of a payload; tail holds the bytes behind the fixed fields.
struct WIREFIELDS {
    std::vector<WIREVALUE> v;
    BYTES tail;
    bool complete = false; // the payload held every fixed field

    int64_t N(size_t i) const { return i < v.size() ? v[i].n : 0; }
    uint16_t U16(size_t i) const { return static_cast<uint16_t>(N(i)); }
    int16_t S16(size_t i) const { return static_cast<int16_t>(N(i)); }
    uint32_t U32(size_t i) const { return static_cast<uint32_t>(N(i)); }
    const BYTES& B(size_t i) const;
    // A text field up to its NUL (the whole field when it has none).
    std::string Text(size_t i) const;
};

// Encodes values along a layout; a text or byte field is cut or padded with
// zeros to its size; the values behind the fixed fields are appended as
// bytes: the variable part of a layout ending in *, or the excess of a reply
// longer than its opcode's (a test's hostile reply).
BYTES EncodeFields(const char* layout, const std::vector<WIREVALUE>& values);
WIREFIELDS DecodeFields(const char* layout, const uint8_t* p, size_t n);

// Whole records.
BYTES MakeRecord(uint16_t op, const BYTES& payload);
BYTES MakeRequest(uint16_t op, const std::vector<WIREVALUE>& values);
// A reply: the status, then the reply fields of the opcode (and a tail).
BYTES MakeReply(uint16_t op, int16_t status, const std::vector<WIREVALUE>& values = {});
// A reply of the status alone, as every failure is sent.
BYTES MakeStatus(uint16_t op, int16_t status);

// The position marker: two u32, then bit 15 the flag, bits 0-14 the value.
struct WIREMARKER {
    uint32_t a = 0;
    uint32_t b = 0;
    int16_t value = 0; // sign-extended from bit 14 when decoded
    int16_t flag = 0;  // 0 or 1
};
BYTES EncodeMarker(const WIREMARKER& m);
WIREMARKER DecodeMarker(const uint8_t* p);

// Byte helpers.
void PutBE16(BYTES& out, uint16_t v);
void PutBE32(BYTES& out, uint32_t v);
uint16_t GetBE16(const uint8_t* p);
uint32_t GetBE32(const uint8_t* p);
BYTES TextField(const std::string& text, size_t size);
std::string ToHex(const uint8_t* p, size_t n);
inline std::string ToHex(const BYTES& b)
{
    return ToHex(b.data(), b.size());
}
// Hex digits with optional spaces; false on anything else.
bool FromHex(const std::string& hex, BYTES& out);

} // namespace VxWire
