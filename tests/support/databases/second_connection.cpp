#include "support/databases/second_connection.h"

#include <stdexcept>

#include "standins/ado/odbc/handles.h"

namespace korvan::test {

using adostandin::COdbcStatement;

struct CSecondConnection::Handles {
    explicit Handles(const std::string& odbcString) : connection(environment, odbcString) {}

    adostandin::COdbcEnvironment environment;
    adostandin::COdbcConnection connection;
};

CSecondConnection::CSecondConnection(const std::string& odbcString) : handles_(std::make_unique<Handles>(odbcString)) {}

CSecondConnection::~CSecondConnection() = default;

void CSecondConnection::Run(std::string_view sql) { COdbcStatement(handles_->connection).ExecuteDirect(sql); }

Lines CSecondConnection::Rows(std::string_view sql) {
    COdbcStatement statement(handles_->connection);
    statement.ExecuteDirect(sql);
    const size_t columnCount = statement.nGetColumnCount();
    Lines lines;
    for (const adostandin::CRow& row : statement.FetchTexts()) {
        std::string& line = lines.emplace_back();
        for (size_t i = 0; i < columnCount; ++i) {
            if (i > 0) line += '|';
            line += row[i].bIsNull() ? "NULL" : row[i].data;
        }
    }
    return lines;
}

std::string CSecondConnection::Row(std::string_view sql) {
    Lines lines = Rows(sql);
    if (lines.size() != 1) throw std::runtime_error(std::to_string(lines.size()) + " rows from " + std::string(sql));
    return std::move(lines.front());
}

std::string CSecondConnection::Bytes(std::string_view sql) {
    COdbcStatement statement(handles_->connection);
    statement.ExecuteDirect(sql);
    std::string bytes;
    if (!statement.bFetch() || !statement.bReadValue(0, SQL_C_BINARY, bytes)) {
        throw std::runtime_error("No value from " + std::string(sql));
    }
    return bytes;
}

}  // namespace korvan::test
