// Parsing of scripts and of the server's record (script.h).
#include "vxwiretest/script.h"

#include <cstdlib>
#include <sstream>

namespace VxWire {

bool ParseScript(const std::string& text, std::vector<SCRIPTSTEP>& steps, int* badLine)
{
    std::istringstream in(text);
    std::string line;
    int n = 0;
    steps.clear();
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string verb;
        if (!(words >> verb)) continue;
        SCRIPTSTEP s;
        std::string rest;
        std::getline(words, rest);
        bool ok = true;
        if (verb == "accept") {
            s.kind = SCRIPTSTEP::ACCEPT;
        } else if (verb == "close") {
            s.kind = SCRIPTSTEP::CLOSE;
        } else if (verb == "delay") {
            s.kind = SCRIPTSTEP::DELAY;
            s.ms = atoi(rest.c_str());
            ok = s.ms >= 0;
        } else if (verb == "open") {
            s.kind = SCRIPTSTEP::OPEN;
            std::istringstream args(rest);
            args >> s.ms;
            std::getline(args, s.path);
            size_t at = s.path.find_first_not_of(" \t");
            s.path = at == std::string::npos ? std::string() : s.path.substr(at);
            ok = !args.bad() && !s.path.empty();
        } else if (verb == "send") {
            s.kind = SCRIPTSTEP::SEND;
            ok = FromHex(rest, s.bytes) && !s.bytes.empty();
        } else if (verb == "expect") {
            s.kind = SCRIPTSTEP::EXPECT;
            std::istringstream args(rest);
            int op = -1;
            args >> op;
            ok = op >= 0 && op <= 0xFFFF;
            s.op = uint16_t(op);
            std::string hex;
            std::getline(args, hex);
            if (hex.find_first_not_of(" \t") != std::string::npos) {
                s.anyPayload = false;
                size_t at = hex.find_first_not_of(" \t");
                if (hex.compare(at, 1, "-") != 0) ok = ok && FromHex(hex, s.bytes);
            }
        } else {
            ok = false;
        }
        if (!ok) {
            if (badLine) *badLine = n;
            return false;
        }
        steps.push_back(std::move(s));
    }
    return true;
}

std::vector<uint16_t> WIRELOG::Opcodes() const
{
    std::vector<uint16_t> ops;
    for (const ARRIVED& a : requests) ops.push_back(a.op);
    return ops;
}

size_t WIRELOG::Count(uint16_t op) const
{
    return Of(op).size();
}

std::vector<ARRIVED> WIRELOG::Of(uint16_t op) const
{
    std::vector<ARRIVED> out;
    for (const ARRIVED& a : requests)
        if (a.op == op) out.push_back(a);
    return out;
}

WIRELOG ParseWireLog(const std::string& text)
{
    WIRELOG log;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        int conn = 0;
        words >> verb >> conn;
        if (verb == "req") {
            ARRIVED a;
            int op = 0;
            std::string hex;
            words >> op >> hex;
            a.conn = conn;
            a.op = uint16_t(op);
            FromHex(hex, a.payload);
            log.requests.push_back(std::move(a));
        } else if (verb == "piece") {
            size_t n = 0;
            words >> n;
            log.pieces.push_back({conn, n});
        } else if (verb == "mismatch") {
            std::string rest;
            std::getline(words, rest);
            log.mismatches.push_back(rest);
        } else if (verb == "accept") {
            ++log.accepted;
        } else if (verb == "closed") {
            ++log.closed;
        } else if (verb == "done") {
            log.done = true;
        }
    }
    return log;
}

} // namespace VxWire
