// The scripted peer of the client tests.
#include "support/peer.h"

#include <cstring>

#include "vodex/core/byteorder.h"
#include "vodex/core/description.h"

namespace clienttest {

namespace {

bool RecvAll(SOCKET s, uint8_t* p, int n)
{
    while (n > 0) {
        int got = recv(s, reinterpret_cast<char*>(p), n, 0);
        if (got <= 0) return false;
        p += got;
        n -= got;
    }
    return true;
}

void SendAll(SOCKET s, const uint8_t* p, int n)
{
    while (n > 0) {
        int sent = send(s, reinterpret_cast<const char*>(p), n, 0);
        if (sent <= 0) return;
        p += sent;
        n -= sent;
    }
}

} // namespace

BYTES Reply(uint16_t op, short status, const BYTES& rest)
{
    WIRE w;
    w.u16(op).u16(uint16_t(2 + rest.size())).u16(uint16_t(status)).raw(rest);
    return w.b;
}

CSCRIPTPEER::CSCRIPTPEER()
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

void CSCRIPTPEER::Run(std::vector<STEP> steps)
{
    m_thread = std::thread([this, steps] {
        m_peer = accept(m_listen, nullptr, nullptr);
        if (m_peer == INVALID_SOCKET) return;
        for (const STEP& s : steps) {
            if (s.request) {
                uint8_t h[4];
                if (!RecvAll(m_peer, h, 4)) return;
                BYTES req(h, h + 4);
                const int len = VodexCore::LoadBE16(h + 2);
                req.resize(4 + len);
                if (len && !RecvAll(m_peer, req.data() + 4, len)) return;
                m_requests.push_back(req);
            }
            if (s.delayMs) Sleep(s.delayMs);
            if (!s.reply.empty()) {
                const int n = int(s.reply.size());
                const int cut = s.splitAt > 0 && s.splitAt < n ? s.splitAt : n;
                SendAll(m_peer, s.reply.data(), cut);
                if (cut < n) {
                    Sleep(50);
                    SendAll(m_peer, s.reply.data() + cut, n - cut);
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
