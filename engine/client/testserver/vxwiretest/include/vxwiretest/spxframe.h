// SPX packets as the NetWare stand-ins of the tests carry them over TCP on
// 127.0.0.1, between the stand-in library and the test server's SPX door.
// Each packet is a frame: its data length (32-bit, little-endian), a flags
// byte, then the data.
//   SPXFRAME_MORE       the message continues in the next packet
//   SPXFRAME_TERMINATE  the client ends the connection (no data)
//   SPXFRAME_ESTABLISH  the first frame of a connection: 4 bytes, the
//                       client's packet size (little-endian); the server's
//                       packets are never longer
#pragma once

#include <cstdint>
#include <cstring>

namespace VxWire {

enum : uint8_t { SPXFRAME_MORE = 1, SPXFRAME_TERMINATE = 2, SPXFRAME_ESTABLISH = 0x10 };
constexpr unsigned SPXFRAME_HEADER = 5;

inline void SpxFrameHeader(uint8_t out[SPXFRAME_HEADER], uint32_t length, uint8_t flags)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(length >> (8 * i));
    out[4] = flags;
}

inline uint32_t SpxFrameLength(const uint8_t header[SPXFRAME_HEADER])
{
    return uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
           uint32_t(header[3]) << 24;
}

} // namespace VxWire
