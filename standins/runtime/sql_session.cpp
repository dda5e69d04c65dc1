#include "standins/runtime/sql_session.h"

#include "standins/runtime/values.h"

namespace korvan::runtime {

uint32_t CSqlResult::nGetColumnCount() const {
    uint32_t count = 0;
    functions_.nGetResultColumnCount(&count, 0, number_);
    return count;
}

std::u16string CSqlResult::ColumnName(uint32_t column) const {
    CTypedValue name;
    Checked([&](IErrorState** error) { return functions_.bGetResultColumnName(&name, 0, number_, column, 0, error); });
    return TextOf(name);
}

bool CSqlResult::Fetch() {
    IErrorState* error = nullptr;
    const bool hasRow = functions_.bFetch(0, number_, 1, &error);
    if (error) throw DriverError(error);
    return hasRow;
}

CTypedValue CSqlResult::Text(uint32_t column) const {
    CTypedValue text;
    Checked([&](IErrorState** error) { return functions_.bGetResultColumnText(&text, 0, number_, column, 0, error); });
    return text;
}

CTypedValue CSqlResult::Buffer(uint32_t column) const {
    CTypedValue bytes;
    Checked(
        [&](IErrorState** error) { return functions_.bGetResultColumnBuffer(&bytes, 0, number_, column, 0, error); });
    return bytes;
}

std::u16string CSqlResult::RowText(const char16_t* separator) const {
    CTypedValue text;
    Checked(
        [&](IErrorState** error) { return functions_.bGetResultRowText(&text, 0, number_, separator, 0, 0, error); });
    return TextOf(text);
}

CSqlSession::CSqlSession(const CHostConnection& connection)
    : functions_(connection.driver().pGetSqlConnectionRef(kSqlConnectionKind)) {
    IErrorState* error = nullptr;
    if (functions_->nConnect(&number_, connection.description(), &error)) return;
    functions_->nReleaseUse();
    throw DriverError(error);
}

CSqlSession::~CSqlSession() {
    functions_->Disconnect(number_);
    functions_->nReleaseUse();
}

CSqlResult CSqlSession::Execute(const std::u16string& sql, const std::vector<CTypedValue>& values) {
    std::vector<CSqlTextParameter> entries;
    size_t from = 0;
    for (const CTypedValue& value : values) {
        const size_t marker = sql.find(u'?', from);
        if (marker == std::u16string::npos) throw std::invalid_argument("There are more values than question marks");
        entries.push_back({&value, static_cast<int32_t>(marker), 1, 0});
        from = marker + 1;
    }

    const SqlTextParameters parameters{static_cast<uint32_t>(entries.size()), entries.data()};
    uint32_t result = 0;
    Checked([&](IErrorState** error) {
        return functions_->nExecute(&result, number_, sql.c_str(), entries.empty() ? nullptr : &parameters, 0, error);
    });
    return {*functions_, result};
}

void CSqlSession::Begin() {
    Checked([&](IErrorState** error) { return functions_->bBeginTransaction(0, number_, 0, error); });
}

void CSqlSession::Commit() {
    Checked([&](IErrorState** error) { return functions_->bCommitTransaction(number_, 0, 0, error); });
}

void CSqlSession::Rollback() {
    Checked([&](IErrorState** error) { return functions_->bRollbackTransaction(number_, 0, 0, error); });
}

}  // namespace korvan::runtime
