// Translation of the command-text language into SQL (see sqltext.h).
#include "vodex/intf/sqltext.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"

namespace VodexSQL {

using namespace GXCore::ErrCodes;

namespace {

char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

std::string TagKey(const char* tag)
{
    std::string s(tag ? tag : "");
    if (s.size() > size_t(VXSQL_TAGLEN)) s.resize(VXSQL_TAGLEN);
    return s;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Quote state of the SQL written so far: 0 outside, else the open quote.
char OpenQuote(const std::string& sql)
{
    char q = 0;
    for (char c : sql) {
        if (q == 0) {
            if (c == '\'' || c == '"') q = c;
        } else if (c == q) {
            q = 0; // a doubled quote closes and reopens: the state is right again after it
        }
    }
    return q;
}

bool IsTokenChar(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '@' || c == '#' || c >= 0x80;
}

// A value that stands alone in the statement must be one token: no space,
// quote, operator, comment or separator can reach the SQL.
bool IsPlainToken(const std::string& v)
{
    size_t i = 0;
    if (!v.empty() && v[0] == '-') {
        if (v.size() < 2 || v[1] < '0' || v[1] > '9') return false;
        i = 1;
    }
    if (i == v.size()) return false;
    for (; i < v.size(); i++)
        if (!IsTokenChar(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

// Reads a word of the token alphabet at i (none: empty), moving i past it.
std::string Word(const std::string& v, size_t& i)
{
    const size_t start = i;
    while (i < v.size() && IsTokenChar(static_cast<unsigned char>(v[i]))) i++;
    return v.substr(start, i - start);
}

void SkipSpaces(const std::string& v, size_t& i)
{
    while (i < v.size() && IsSpace(v[i])) i++;
}

// The other value a list may substitute: how it orders its rows. An
// optional ORDER BY, then column names, each with an optional ASC or DESC,
// separated by commas; nothing else can reach the statement.
bool IsOrderList(const std::string& v)
{
    size_t i = 0;
    SkipSpaces(v, i);
    size_t after = i;
    if (SqlSameName(Word(v, after).c_str(), "ORDER")) {
        SkipSpaces(v, after);
        if (!SqlSameName(Word(v, after).c_str(), "BY")) return false;
        i = after;
    }
    for (;;) {
        SkipSpaces(v, i);
        if (Word(v, i).empty()) return false;
        SkipSpaces(v, i);
        if (i < v.size() && v[i] != ',') {
            const std::string dir = Word(v, i);
            if (!SqlSameName(dir.c_str(), "ASC") && !SqlSameName(dir.c_str(), "DESC")) return false;
            SkipSpaces(v, i);
        }
        if (i == v.size()) return true;
        if (v[i] != ',') return false;
        ++i;
    }
}

class CTRANSLATOR {
public:
    CTRANSLATOR(const char* text, const CSQLTAGLIST& tags, const std::vector<SQLTEXTPARAM>& params,
                SQLBUILD* out)
        : m_p(text ? text : ""), m_tags(tags), m_params(params), m_out(out)
    {
    }

    void Run()
    {
        Sequence(true, 0);
        if (m_refs == 0)
            for (size_t i = 0; i < m_params.size(); i++)
                if (m_params[i].name.empty()) m_out->binds.push_back(long(i));
        m_out->ordered = SqlIsOrdered(m_out->sql);
    }

private:
    // Reads a sequence up to the "]" that closes the part at `depth` (consumed) or the end.
    void Sequence(bool keep, int depth)
    {
        while (char c = *m_p) {
            switch (c) {
            case '\\':
                ++m_p;
                if (*m_p) Put(keep, *m_p++);
                break;
            case '[': {
                ++m_p;
                std::string tag = Name(':', false);
                Sequence(keep && m_tags.IsEnabled(tag), depth + 1);
                break;
            }
            case ']':
                ++m_p;
                if (depth > 0) return;
                Put(keep, c); // closes no part: an ordinary character
                break;
            case '$':
                ++m_p;
                if (*m_p == '{') {
                    ++m_p;
                    std::string name = Name('}', true);
                    ++m_refs;
                    if (keep) Inline(name);
                }
                break;
            case '{': {
                ++m_p;
                std::string name = Name('}', true);
                ++m_refs;
                if (keep) Bind(name);
                break;
            }
            default:
                Put(keep, c);
                ++m_p;
            }
        }
    }

    // The characters up to `term` (consumed), spaces ignored, "\" escaping.
    // A reference left open at the end of the text names no parameter.
    std::string Name(char term, bool mustClose)
    {
        std::string name;
        for (;;) {
            char c = *m_p;
            if (c == 0) {
                if (mustClose) Fail(VXERR_UNKNOWNPARAM, VXERR_UNKNOWNPARAM);
                return name;
            }
            ++m_p;
            if (c == term) return name;
            if (c == '\\') {
                if (*m_p) name += *m_p++;
            } else if (c != ' ' && c != '\t') {
                name += c;
            }
        }
    }

    void Put(bool keep, char c)
    {
        if (keep) m_out->sql += c;
    }

    long Find(const std::string& name) const
    {
        for (size_t i = 0; i < m_params.size(); i++)
            if (SqlSameName(m_params[i].name.c_str(), name.c_str())) return long(i);
        Fail(VXERR_UNKNOWNPARAM, VXERR_UNKNOWNPARAM);
        return -1;
    }

    void Bind(const std::string& name)
    {
        m_out->binds.push_back(Find(name));
        m_out->sql += '?';
    }

    void Inline(const std::string& name)
    {
        const SQLTEXTPARAM& p = m_params[size_t(Find(name))];
        if (!p.hasValue) Fail(VXERR_SQL, VXERR_SQL);
        const char q = OpenQuote(m_out->sql);
        if (q) {
            for (char c : p.value) {
                m_out->sql += c;
                if (c == q) m_out->sql += c;
            }
        } else if (p.type != VodexCore::VXSQLTYPE_TEXT || IsPlainToken(p.value) || IsOrderList(p.value)) {
            m_out->sql += p.value;
        } else {
            Fail(VXERR_SQL, VXERR_SQL);
        }
    }

    const char* m_p;
    const CSQLTAGLIST& m_tags;
    const std::vector<SQLTEXTPARAM>& m_params;
    SQLBUILD* m_out;
    int m_refs = 0;
};

} // namespace

bool SqlSameName(const char* a, const char* b)
{
    if (!a || !b) return a == b;
    for (; *a && *b; ++a, ++b)
        if (Upper(*a) != Upper(*b)) return false;
    return *a == *b;
}

void CSQLTAGLIST::Enable(const char* tag, int enable)
{
    const std::string key = TagKey(tag);
    for (auto it = m_tags.begin(); it != m_tags.end(); ++it) {
        if (SqlSameName(it->c_str(), key.c_str())) {
            if (!enable) m_tags.erase(it);
            return;
        }
    }
    if (enable) m_tags.push_back(key);
}

int CSQLTAGLIST::IsEnabled(const char* tag) const
{
    const std::string key = TagKey(tag);
    for (const std::string& t : m_tags)
        if (SqlSameName(t.c_str(), key.c_str())) return 1;
    return 0;
}

void SqlTranslate(const char* text, const CSQLTAGLIST& tags, const std::vector<SQLTEXTPARAM>& params,
                  SQLBUILD* out)
{
    SQLBUILD build;
    CTRANSLATOR(text, tags, params, &build).Run();
    *out = std::move(build);
}

int SqlIsOrdered(const std::string& sql)
{
    bool afterOrder = false;
    size_t i = 0;
    while (i < sql.size()) {
        while (i < sql.size() && IsSpace(sql[i])) i++;
        size_t start = i;
        while (i < sql.size() && !IsSpace(sql[i])) i++;
        if (start == i) break;
        const std::string word = sql.substr(start, i - start);
        if (afterOrder && SqlSameName(word.c_str(), "BY")) return 1;
        afterOrder = SqlSameName(word.c_str(), "ORDER");
    }
    return 0;
}

std::vector<SQLTEXTPARAM> SqlCollectParams(VodexCore::VodexRel::CPARAMETERSIMPL* params)
{
    using namespace VodexCore;
    std::vector<SQLTEXTPARAM> out;
    if (!params) return out;
    const long n = params->Count();
    for (long i = 0; i < n; i++) {
        VodexRel::CPARAMETERIMPL* p = params->Item(short(i));
        GXCore::CSHAREOBJECTCOUNTER hold(p, 1);
        SQLTEXTPARAM tp;
        char name[256] = {};
        p->GetName(name);
        name[255] = 0;
        tp.name = name;
        tp.type = p->GetType();
        tp.direction = p->GetDirection();
        char num[64] = {};
        switch (tp.type) {
        case VXSQLTYPE_TEXT: {
            const short size = p->GetSize();
            std::unique_ptr<char[]> buf(new char[size_t(size > 0 ? size : 0) + 1]());
            p->GetValue(buf.get());
            buf[size > 0 ? size : 0] = 0;
            tp.value = buf.get();
            tp.hasValue = true;
            break;
        }
        case VXSQLTYPE_SHORT: {
            short v = 0;
            p->GetValue(&v);
            snprintf(num, sizeof num, "%d", int(v));
            break;
        }
        case VXSQLTYPE_LONG:
        case VXSQLTYPE_LDATE: {
            long v = 0;
            if (tp.type == VXSQLTYPE_LONG)
                p->GetValue(&v);
            else
                p->GetValueLDate(&v);
            snprintf(num, sizeof num, "%ld", v);
            break;
        }
        case VXSQLTYPE_REAL: {
            double v = 0;
            p->GetValue(&v);
            snprintf(num, sizeof num, "%.15g", v);
            for (char* c = num; *c; ++c)
                if (*c == ',') *c = '.'; // SQL wants the point whatever the C locale
            break;
        }
        default:
            break;
        }
        if (num[0]) {
            tp.value = num;
            tp.hasValue = true;
        }
        out.push_back(std::move(tp));
    }
    return out;
}

void SqlBuildCommand(const char* text, const CSQLTAGLIST& tags, VodexCore::VodexRel::CPARAMETERSIMPL* params,
                     SQLBUILD* out)
{
    SqlTranslate(text, tags, SqlCollectParams(params), out);
}

} // namespace VodexSQL
