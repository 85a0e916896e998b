// CALWIN32.DLL stand-in (tests only): NetWare paths, bindery and
// connections read from the tests' file (standin.h). A connection handle is
// the file server's position in the file, from 1.
#include "gxcore/boundary.h"
#include "standin.h"
#include "vodex/client/spxblock.h"

using namespace NwStandIn;

namespace {

constexpr int INVALID_PATH = 0x899C;
constexpr int NO_SUCH_PROPERTY = 0x89FB;
constexpr int NO_SUCH_OBJECT = 0x89FC;
constexpr int NO_CONNECTION = 0x8801;

template <class F> int Guarded(F&& work)
{
    return GXCore::Boundary(INVALID_PATH, std::forward<F>(work));
}

void Put(char* out, size_t room, const std::string& text)
{
    if (!out) return;
    const size_t n = text.size() < room - 1 ? text.size() : room - 1;
    memcpy(out, text.data(), n);
    out[n] = 0;
}

int ServerHandle(const CONFIG& c, const std::string& server)
{
    for (size_t i = 0; i < c.servers.size(); ++i)
        if (c.servers[i].name == server) return static_cast<int>(i + 1);
    return 0;
}

bool HasVolume(const CONFIG& c, const std::string& server, const std::string& volume)
{
    for (const auto& v : c.volumes)
        if (v.first == server && v.second == volume) return true;
    return false;
}

uint16_t HighLow(uint16_t t)
{
    return static_cast<uint16_t>((t >> 8) | (t << 8));
}

const std::vector<OBJECT>* OfType(const CONFIG& c, uint16_t typeHighLow)
{
    const uint16_t type = HighLow(typeHighLow);
    if (type == 4) return &c.servers;
    if (type == VodexCore::VodexClient::SPX_ENGINESERVERTYPE) return &c.engines;
    return nullptr;
}

} // namespace

SPXAPI int CwParsePath(const char* path, char* server48, uint32_t* connection, char* volume17,
                       char* directory256)
{
    return Guarded([&] {
        const CONFIG c = ReadConfig();
        std::string p = path ? path : "";
        for (char& ch : p)
            if (ch == '/') ch = '\\';
        std::string server, volume, rest;
        if (p.rfind("\\\\", 0) == 0) {
            const size_t a = p.find('\\', 2);
            if (a == std::string::npos) return INVALID_PATH;
            server = Upper(p.substr(2, a - 2));
            const size_t b = p.find('\\', a + 1);
            volume = Upper(p.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
            rest = b == std::string::npos ? "" : p.substr(b);
        } else if (p.size() >= 2 && p[1] == ':') {
            const std::string letter = Upper(p.substr(0, 1));
            for (const auto& d : c.drives)
                if (d[0] == letter) {
                    server = d[1];
                    volume = d[2];
                }
            rest = p.substr(2);
            if (!rest.empty() && rest[0] != '\\') rest = "\\" + rest;
        } else {
            return INVALID_PATH;
        }
        const int handle = ServerHandle(c, server);
        if (!handle || !HasVolume(c, server, volume)) return INVALID_PATH;
        // The directory path as the library gives it: the original case of
        // the path, forward slashes included.
        const std::string original = path;
        const std::string tail = original.substr(original.size() - rest.size());
        Put(server48, 48, server);
        if (connection) *connection = static_cast<uint32_t>(handle);
        Put(volume17, 17, volume);
        Put(directory256, 256, tail);
        return 0;
    });
}

SPXAPI int CwReadProperty(uint32_t connection, const char* object, uint16_t typeHighLow, const char* property,
                          uint8_t segment, uint8_t* data128, uint8_t* more, uint8_t* flags)
{
    return Guarded([&] {
        const CONFIG c = ReadConfig();
        if (connection == 0 || connection > c.servers.size()) return NO_CONNECTION;
        if (std::string(property) != "NET_ADDRESS" || segment != 1) return NO_SUCH_PROPERTY;
        const auto* list = OfType(c, typeHighLow);
        if (!list) return NO_SUCH_OBJECT;
        for (const OBJECT& o : *list)
            if (o.name == Upper(object)) {
                memset(data128, 0, 128);
                memcpy(data128, o.address, 12);
                if (more) *more = 0;
                if (flags) *flags = 0;
                return 0;
            }
        return NO_SUCH_OBJECT;
    });
}

SPXAPI int CwScanObject(uint32_t connection, const char* /*pattern*/, uint16_t typeHighLow, int32_t* objectId,
                        char* name48, uint16_t* type)
{
    return Guarded([&] {
        const CONFIG c = ReadConfig();
        if (connection == 0 || connection > c.servers.size()) return NO_CONNECTION;
        const auto* list = OfType(c, typeHighLow);
        // Object identifiers are the positions in the file, from 1.
        const int32_t next = *objectId == -1 ? 1 : *objectId + 1;
        if (!list || next < 1 || size_t(next) > list->size()) return NO_SUCH_OBJECT;
        *objectId = next;
        Put(name48, 48, (*list)[size_t(next - 1)].name);
        if (type) *type = typeHighLow;
        return 0;
    });
}

SPXAPI int CwConnectionNumber(uint32_t connection, uint16_t* number)
{
    return Guarded([&] {
        const CONFIG c = ReadConfig();
        if (connection == 0 || connection > c.servers.size()) return NO_CONNECTION;
        for (const auto& l : c.logins)
            if (l[0] == c.servers[connection - 1].name) {
                *number = static_cast<uint16_t>(atoi(l[1].c_str()));
                return 0;
            }
        return NO_CONNECTION;
    });
}

SPXAPI int CwLoggedInName(uint32_t connection, uint16_t number, char* name48)
{
    return Guarded([&] {
        const CONFIG c = ReadConfig();
        if (connection == 0 || connection > c.servers.size()) return NO_CONNECTION;
        for (const auto& l : c.logins)
            if (l[0] == c.servers[connection - 1].name && atoi(l[1].c_str()) == number) {
                Put(name48, 48, l[2]);
                return 0;
            }
        return NO_CONNECTION;
    });
}

SPXAPI int CwStart(void*, void*)
{
    return Guarded([&] { return ReadConfig().noStart ? NO_CONNECTION : 0; });
}

SPXAPI int CwEnd(void*)
{
    return 0;
}
