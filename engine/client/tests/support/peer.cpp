// The scripted peer of the client tests.
#include "support/peer.h"

#include <algorithm>
#include <cstring>

#include "vodex/core/byteorder.h"
#include "vodex/core/description.h"
#include "vxwiretest/spxframe.h"

namespace clienttest {

namespace {

bool RecvAll(SOCKET s, uint8_t* p, size_t n)
{
    while (n > 0) {
        int got = recv(s, reinterpret_cast<char*>(p), int(n), 0);
        if (got <= 0) return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

void SendAll(SOCKET s, const uint8_t* p, size_t n)
{
    while (n > 0) {
        int sent = send(s, reinterpret_cast<const char*>(p), int(n), 0);
        if (sent <= 0) return;
        p += sent;
        n -= size_t(sent);
    }
}

} // namespace

BYTES Reply(uint16_t op, short status, const BYTES& rest)
{
    WIRE w;
    w.u16(op).u16(uint16_t(2 + rest.size())).u16(uint16_t(status)).raw(rest);
    return w.b;
}

CSCRIPTPEER::CSCRIPTPEER(bool spx) : m_spx(spx)
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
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

CSCRIPTPEER::~CSCRIPTPEER()
{
    if (m_thread.joinable()) m_thread.join();
    if (m_peer != INVALID_SOCKET) closesocket(m_peer);
    closesocket(m_listen);
    WSACleanup();
}

bool CSCRIPTPEER::Receive(uint8_t* p, size_t n)
{
    if (!m_spx) return RecvAll(m_peer, p, n);
    while (n > 0) {
        if (m_read == m_packet.size()) {
            uint8_t h[VxWire::SPXFRAME_HEADER];
            if (!RecvAll(m_peer, h, sizeof h) || (h[4] & VxWire::SPXFRAME_TERMINATE)) return false;
            m_packet.resize(VxWire::SpxFrameLength(h));
            m_read = 0;
            if (!RecvAll(m_peer, m_packet.data(), m_packet.size())) return false;
            continue;
        }
        const size_t k = std::min(n, m_packet.size() - m_read);
        std::memcpy(p, m_packet.data() + m_read, k);
        m_read += k;
        p += k;
        n -= k;
    }
    return true;
}

void CSCRIPTPEER::Send(const uint8_t* p, size_t n, bool more)
{
    if (!m_spx) return SendAll(m_peer, p, n);
    while (n > 0) {
        const size_t piece = std::min(n, size_t(m_packetSize));
        uint8_t h[VxWire::SPXFRAME_HEADER];
        VxWire::SpxFrameHeader(h, uint32_t(piece), more || piece < n ? VxWire::SPXFRAME_MORE : 0);
        SendAll(m_peer, h, sizeof h);
        SendAll(m_peer, p, piece);
        p += piece;
        n -= piece;
    }
}

void CSCRIPTPEER::Run(std::vector<STEP> steps)
{
    m_thread = std::thread([this, steps] {
        m_peer = accept(m_listen, nullptr, nullptr);
        if (m_peer == INVALID_SOCKET) return;
        if (m_spx) {
            uint8_t h[VxWire::SPXFRAME_HEADER], size[4];
            if (!RecvAll(m_peer, h, sizeof h) || !(h[4] & VxWire::SPXFRAME_ESTABLISH) ||
                VxWire::SpxFrameLength(h) != 4 || !RecvAll(m_peer, size, 4))
                return;
            m_packetSize = VxWire::SpxFrameLength(size);
        }
        for (const STEP& s : steps) {
            if (s.request) {
                uint8_t h[4];
                if (!Receive(h, 4)) return;
                BYTES req(h, h + 4);
                const size_t len = VodexCore::LoadBE16(h + 2);
                req.resize(4 + len);
                if (len && !Receive(req.data() + 4, len)) return;
                m_requests.push_back(req);
            }
            if (s.delayMs) Sleep(s.delayMs);
            if (!s.reply.empty()) {
                const size_t n = s.reply.size();
                const size_t cut = s.splitAt > 0 && size_t(s.splitAt) < n ? size_t(s.splitAt) : n;
                Send(s.reply.data(), cut, cut < n);
                if (cut < n) {
                    Sleep(50);
                    Send(s.reply.data() + cut, n - cut, false);
                }
            }
            if (s.close) {
                closesocket(m_peer);
                m_peer = INVALID_SOCKET;
                return;
            }
        }
    });
}

std::vector<BYTES> CSCRIPTPEER::Requests()
{
    if (m_thread.joinable()) m_thread.join();
    return m_requests;
}

std::vector<uint16_t> CSCRIPTPEER::Opcodes()
{
    std::vector<uint16_t> ops;
    for (const BYTES& r : Requests()) ops.push_back(VodexCore::LoadBE16(r.data()));
    return ops;
}

CPORTSETTING::CPORTSETTING(unsigned short port)
{
    HKEY hk = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hk,
                    nullptr);
    DWORD v = port;
    RegSetValueExA(hk, "ServerPort", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(hk);
}

CPORTSETTING::~CPORTSETTING()
{
    HKEY hk = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Quor\\Vodex", 0, KEY_ALL_ACCESS, &hk) == ERROR_SUCCESS) {
        RegDeleteValueA(hk, "ServerPort");
        RegCloseKey(hk);
    }
}

BYTES DescriptionStream(uint16_t maxAux)
{
    HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(3300), "VDXB");
    HGLOBAL g = LoadResource(nullptr, r);
    const void* data = LockResource(g);
    const DWORD size = SizeofResource(nullptr, r);
    VodexCore::CDESCRIPTION d;
    d.CreateFromResource(data, size, 0x54494E54, 0x51554F52, 200 * 1024);
    const BYTES image = d.BuildStoredImage();
    const VodexCore::tagDEFHEADER& h = d.Header();
    WIRE w;
    BYTES header(image.begin(), image.begin() + 78);
    VodexCore::StoreBE16(header.data() + 56, maxAux);
    w.raw(header);
    auto part = [&](uint32_t adr, size_t n) {
        if (adr + n <= image.size())
            w.raw(image.data() + adr, n);
        else
            w.zeros(n);
    };
    part(h.nRecordAdr, h.nFileNb * 72u);
    part(h.nIndexAdr, h.nIndexNb * 68u);
    if (maxAux) {
        part(h.nAuxFileAdr, h.nFileNb * 4u);
        part(h.nAuxFieldAdr, maxAux * 48u);
    }
    w.zeros(16);
    if (h.nSiteAdr) part(h.nSiteAdr, 8704);
    if (h.nAbonnementAdr) part(h.nAbonnementAdr, 2040);
    return w.b;
}

} // namespace clienttest
