// Statement texts from the string table: formatted into the 64000-byte
// buffer, refused when they would not fit.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlerror.h"

using namespace VodexCore::VodexRel;

namespace {

short Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const GXCore::FAILINFO& e) {
        return e.GetErreur();
    }
    return 0;
}

} // namespace

TEST(SqlStatements, FormattedFromTheStringTableWithinTheBuffer)
{
    // One guard byte past the buffer shows that nothing is written there.
    std::unique_ptr<char[]> buf(new char[SQL_STATEMENT_SIZE + 1]);
    buf[SQL_STATEMENT_SIZE] = 'G';
    FormatStatement(buf.get(), 3109, "F_ARTICLE");
    std::string text = buf.get();
    EXPECT_NE(text.find("lower('F_ARTICLE')"), std::string::npos) << text;
    EXPECT_EQ(text.find("%s"), std::string::npos);

    std::string huge(SQL_STATEMENT_SIZE, 'x');
    EXPECT_EQ(Failure([&] { FormatStatement(buf.get(), 3109, huge.c_str()); }),
              VodexCore::VXERR_STRINGTOOLONG);
    EXPECT_EQ(buf[SQL_STATEMENT_SIZE], 'G');
    EXPECT_EQ(buf[0], 0) << "no cut statement is left to run";

    EXPECT_EQ(Failure([&] { FormatStatement(buf.get(), 3001); }), VodexCore::VXERR_NORESOURCE);
}
