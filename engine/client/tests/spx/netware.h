// The NetWare stand-ins as the SPX tests set them up: the file they read
// (bindery, volumes, logins, packet size), and a bare SPX peer on
// 127.0.0.1 that reads and writes packets as the stand-ins frame them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <winsock2.h>

#include "support/engine.h"
#include "vxwiretest/spxframe.h"

namespace spxtest {

// The socket number of an address: the port, high-low, in hexadecimal.
inline std::string SocketHex(unsigned port)
{
    char s[8];
    std::snprintf(s, sizeof s, "%04X", port & 0xFFFF);
    return s;
}

// File server FS1 (volumes SYS and VOL1, drive F: on SYS) on network 1,
// node 1; three engine server objects on nodes 9 (network 2), 1 and 2,
// the one of FS1's node at `port`; JDUPONT logged in on connection 7.
inline std::string Bindery(unsigned port, const std::string& more = std::string())
{
    return "server FS1 00000001 000000000001 0451\n"
           "volume FS1 SYS\nvolume FS1 VOL1\ndrive F FS1 SYS\n"
           "object VXA 00000002 000000000009 1111\n"
           "object VXB 00000001 000000000001 " +
           SocketHex(port) +
           "\n"
           "object VXC 00000001 000000000002 2222\n"
           "login FS1 7 JDUPONT\n" +
           more;
}

// Writes the stand-ins' file and names it in the environment.
inline void SetNetWare(const std::string& text)
{
    const std::string path = clienttest::WorkPath("netware.txt");
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fputs(text.c_str(), f);
    std::fclose(f);
    SetEnvironmentVariableA("VXNETWARE_FILE", path.c_str());
}

struct FRAME {
    uint8_t flags = 0;
    std::vector<uint8_t> data;
};

// One SPX client at a time, over the stand-ins' frames.
class CSPXPEER {
public:
    CSPXPEER()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_listen, 4);
        int len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~CSPXPEER()
    {
        Drop();
        closesocket(m_listen);
    }
    unsigned Port() const { return m_port; }
    // The next client within ms; its establishing frame is read.
    bool Accept(int ms = 5000)
    {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_listen, &set);
        timeval t = {ms / 1000, (ms % 1000) * 1000};
        if (select(0, &set, nullptr, nullptr, &t) != 1) return false;
        Drop();
        m_conn = accept(m_listen, nullptr, nullptr);
        FRAME f;
        return m_conn != INVALID_SOCKET && Read(f) && (f.flags & VxWire::SPXFRAME_ESTABLISH);
    }
    bool Read(FRAME& f)
    {
        uint8_t h[VxWire::SPXFRAME_HEADER];
        if (!ReadAll(h, sizeof h)) return false;
        f.flags = h[4];
        f.data.resize(VxWire::SpxFrameLength(h));
        return ReadAll(f.data.data(), f.data.size());
    }
    bool Write(const std::vector<uint8_t>& data, uint8_t flags = 0)
    {
        uint8_t h[VxWire::SPXFRAME_HEADER];
        VxWire::SpxFrameHeader(h, static_cast<uint32_t>(data.size()), flags);
        return send(m_conn, reinterpret_cast<const char*>(h), sizeof h, 0) == sizeof h &&
               (data.empty() || send(m_conn, reinterpret_cast<const char*>(data.data()), int(data.size()),
                                     0) == int(data.size()));
    }
    void Drop()
    {
        if (m_conn != INVALID_SOCKET) closesocket(m_conn);
        m_conn = INVALID_SOCKET;
    }

private:
    bool ReadAll(uint8_t* p, size_t n)
    {
        while (n > 0) {
            int got = recv(m_conn, reinterpret_cast<char*>(p), int(n), 0);
            if (got <= 0) return false;
            p += got;
            n -= size_t(got);
        }
        return true;
    }

    SOCKET m_listen = INVALID_SOCKET, m_conn = INVALID_SOCKET;
    unsigned m_port = 0;
};

} // namespace spxtest
