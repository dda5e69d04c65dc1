// A plain ODBC connection, by which a test sets a database up and sees what really is in it. Text is UTF-8, and every
// failure throws a std::exception.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvan::test {

using Lines = std::vector<std::string>;

class CSecondConnection {
public:
    explicit CSecondConnection(const std::string& odbcString);
    ~CSecondConnection();

    /// Runs one statement, which is committed at once unless "BEGIN" came before it.
    void Run(std::string_view sql);

    /// A line for each row: its values as the database writes them, with "|" between them and "NULL" for NULL.
    Lines Rows(std::string_view sql);

    /// The one line of a query that gives one row.
    std::string Row(std::string_view sql);

    /// The bytes of the first value of a query's first row, which must not be NULL.
    std::string Bytes(std::string_view sql);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

}  // namespace korvan::test
