// Finding a base's engine server over NetWare: the file server and volume
// of the path, the server object in the bindery, the login name.
#include <cstring>
#include <string>

#include "vodex/client/spxconn.h"

namespace VodexCore::VodexClient {

namespace {

const char kNetAddress[] = "NET_ADDRESS";
constexpr uint16_t FILESERVER_TYPE = 4;

uint16_t HighLow(uint16_t type)
{
    return static_cast<uint16_t>((type >> 8) | (type << 8));
}

int ReadAddress(uint32_t connection, const char* object, uint16_t type, SPXADDRESS* address)
{
    uint8_t segment[128] = {}, more = 0, flags = 0;
    const int r = CwReadProperty(connection, object, HighLow(type), kNetAddress, 1, segment, &more, &flags);
    if (r == 0) std::memcpy(address, segment, sizeof *address);
    return r;
}

} // namespace

short NetGetConnectionHandle(const char* path, uint32_t* connection)
{
    return CwParsePath(path, nullptr, connection, nullptr, nullptr) == 0 ? 0 : 1;
}

short NetGetFileServerAddress(uint32_t connection, char* path, SPXADDRESS* address)
{
    char server[SPX_NAMELEN] = {}, volume[17] = {}, directory[256] = {};
    int r = CwParsePath(path, server, nullptr, volume, directory);
    if (r) return static_cast<short>(r);
    const char* dir = directory[0] == '\\' || directory[0] == '/' ? directory + 1 : directory;
    std::string rebuilt = std::string(volume) + ":" + dir;
    for (char& ch : rebuilt)
        if (ch == '/') ch = '\\';
    const size_t slash = rebuilt.rfind('\\');
    if (slash != std::string::npos)
        rebuilt.erase(slash + 1);
    else
        rebuilt.erase(rebuilt.rfind(':') + 1);
    if (rebuilt.back() != ':' && rebuilt.back() != '\\') rebuilt += '\\';
    // The path field of the caller holds 259 characters.
    rebuilt.resize(std::min<size_t>(rebuilt.size(), 259));
    std::memcpy(path, rebuilt.c_str(), rebuilt.size() + 1);
    r = ReadAddress(connection, server, FILESERVER_TYPE, address);
    return static_cast<short>(r);
}

short NetFindEngineServer(uint32_t connection, uint16_t type, SPXADDRESS* address)
{
    const uint16_t wanted = HighLow(type);
    int32_t id = -1;
    for (;;) {
        char name[SPX_NAMELEN] = {};
        uint16_t found = 0;
        int r = CwScanObject(connection, "*", wanted, &id, name, &found);
        if (r) return static_cast<short>(r);
        SPXADDRESS candidate;
        r = ReadAddress(connection, name, type, &candidate);
        if (r) return static_cast<short>(r);
        if (std::memcmp(candidate.net, address->net, 4) == 0 &&
            std::memcmp(candidate.node, address->node, 6) == 0) {
            *address = candidate;
            return 0;
        }
    }
}

short NetGetLoginName(uint32_t connection, uint16_t* number, char name[34])
{
    int r = CwConnectionNumber(connection, number);
    if (r) return static_cast<short>(r);
    char full[SPX_NAMELEN] = {};
    r = CwLoggedInName(connection, *number, full);
    if (r) return static_cast<short>(r);
    std::memcpy(name, full, 34);
    name[33] = 0;
    return 0;
}

} // namespace VodexCore::VodexClient
