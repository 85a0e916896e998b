// The SPX door's connections (CSPXCONN in wireconn.h).
#include "vxwiretest/spxframe.h"
#include "wireconn.h"

namespace VxWire {

bool CSPXCONN::ReadRaw(uint8_t* p, int n)
{
    while (n > 0) {
        const int got = CSOCKETCONN::RawRead(p, n);
        if (got <= 0) return false;
        p += got;
        n -= got;
    }
    return true;
}

int CSPXCONN::RawRead(uint8_t* p, int n)
{
    while (m_left == 0) {
        uint8_t header[SPXFRAME_HEADER];
        if (!ReadRaw(header, sizeof header)) return -1;
        const uint32_t length = SpxFrameLength(header);
        if (header[4] & SPXFRAME_TERMINATE) return 0;
        if (header[4] & SPXFRAME_ESTABLISH) {
            uint8_t size[4] = {};
            if (length != 4 || !ReadRaw(size, 4)) return -1;
            m_packetSize = SpxFrameLength(size);
            if (m_packetSize == 0) return -1;
            continue;
        }
        m_left = length;
    }
    const int want = uint32_t(n) < m_left ? n : int(m_left);
    const int got = CSOCKETCONN::RawRead(p, want);
    if (got > 0) m_left -= uint32_t(got);
    return got;
}

bool CSPXCONN::RawWrite(const uint8_t* p, int n)
{
    do {
        const uint32_t piece = uint32_t(n) < m_packetSize ? uint32_t(n) : m_packetSize;
        uint8_t header[SPXFRAME_HEADER];
        SpxFrameHeader(header, piece, piece < uint32_t(n) ? SPXFRAME_MORE : 0);
        if (!CSOCKETCONN::RawWrite(header, sizeof header) || !CSOCKETCONN::RawWrite(p, int(piece)))
            return false;
        p += piece;
        n -= int(piece);
    } while (n > 0);
    return true;
}

int CSPXCONN::RawWaiting(int ms)
{
    return m_left > 0 ? 1 : CSOCKETCONN::RawWaiting(ms);
}

} // namespace VxWire
