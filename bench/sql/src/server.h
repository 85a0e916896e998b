// The benchmark's own talk with the server, beside the bases it measures:
// the data source the back-end uses, a look at where it leads (127.0.0.1
// only), the server's deadlock count of a database, and the removal of the
// benchmark's database at the end.
#pragma once

#include <string>

namespace vxsqlbench {

class SERVER {
public:
    // Opens a connection on the back-end's data source (its maintenance
    // database); false with the reason in `why`.
    bool Connect(std::string& why);
    ~SERVER();
    const std::string& DataSource() const { return m_dsn; }
    // The address the server answers from, as it gives it.
    std::string Address();
    // The deadlocks the server found in the database so far; -1 unknown.
    long long Deadlocks(const std::string& database);
    // 0 or the code.
    short Drop(const std::string& database);

private:
    std::string Scalar(const std::string& text);
    struct CONN;
    CONN* m_conn = nullptr;
    std::string m_dsn;
};

} // namespace vxsqlbench
