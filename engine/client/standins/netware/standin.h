// What the NetWare stand-ins of the tests read: the file the test names in
// the environment variable VXNETWARE_FILE, one entry a line ('#' starts a
// comment), read again at each use so that a test may rewrite it:
//
//   server NAME NET NODE SOCKET   a file server (bindery type 4) and its
//                                 "NET_ADDRESS" (hexadecimal: 8, 12, 4 digits)
//   volume SERVER VOLUME          a volume of that server
//   drive LETTER SERVER VOLUME    a drive letter mapped to the volume's root
//   object NAME NET NODE SOCKET   an engine server object (type 0xA349); the
//                                 stand-in reaches it on 127.0.0.1, the
//                                 socket number being the TCP port
//   login SERVER NUMBER NAME      the connection number and login name on it
//   packetsize N                  the SPX packet size (-1 allowed; 4096 if absent)
//   refusepost FIRST LAST         on each socket, the posts FIRST to LAST
//                                 (counted from 1) are refused
//   deliverdelay MS               the library's thread holds each posted block
//                                 it takes MS milliseconds before completing it
//                                 (a busy network), so that a close meets a
//                                 block being completed
//   nostart                       the client library does not start
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

namespace NwStandIn {

struct OBJECT {
    std::string name;
    uint8_t address[12];
};

struct CONFIG {
    std::vector<OBJECT> servers, engines;
    std::vector<std::pair<std::string, std::string>> volumes; // server, volume
    std::vector<std::vector<std::string>> drives;             // letter, server, volume
    std::vector<std::vector<std::string>> logins;             // server, number, name
    int packetSize = 4096;
    int refuseFirst = 0, refuseLast = -1;
    int deliverDelay = 0;
    bool noStart = false;
};

inline std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

inline void Hex(const std::string& text, uint8_t* out, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out[i] = i * 2 + 1 < text.size()
                     ? static_cast<uint8_t>(strtoul(text.substr(i * 2, 2).c_str(), nullptr, 16))
                     : 0;
}

inline CONFIG ReadConfig()
{
    CONFIG c;
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VXNETWARE_FILE", path, MAX_PATH)) return c;
    FILE* f = fopen(path, "r");
    if (!f) return c;
    char line[512];
    while (fgets(line, sizeof line, f)) {
        if (char* hash = strchr(line, '#')) *hash = 0;
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string k = w[0];
        if ((k == "server" || k == "object") && w.size() == 5) {
            OBJECT o;
            o.name = Upper(w[1]);
            Hex(w[2], o.address, 4);
            Hex(w[3], o.address + 4, 6);
            Hex(w[4], o.address + 10, 2);
            (k == "server" ? c.servers : c.engines).push_back(o);
        } else if (k == "volume" && w.size() == 3) {
            c.volumes.push_back({Upper(w[1]), Upper(w[2])});
        } else if (k == "drive" && w.size() == 4) {
            c.drives.push_back({Upper(w[1]), Upper(w[2]), Upper(w[3])});
        } else if (k == "login" && w.size() == 4) {
            c.logins.push_back({Upper(w[1]), w[2], w[3]});
        } else if (k == "packetsize" && w.size() == 2) {
            c.packetSize = atoi(w[1].c_str());
        } else if (k == "refusepost" && w.size() == 3) {
            c.refuseFirst = atoi(w[1].c_str());
            c.refuseLast = atoi(w[2].c_str());
        } else if (k == "deliverdelay" && w.size() == 2) {
            c.deliverDelay = atoi(w[1].c_str());
        } else if (k == "nostart") {
            c.noStart = true;
        }
    }
    fclose(f);
    return c;
}

} // namespace NwStandIn
