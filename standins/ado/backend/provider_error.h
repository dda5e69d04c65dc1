// The exception by which everything below a COM method fails. The gate turns it into a result code.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/ado/constants.h"

namespace korvan::adostandin {

/// One entry of a connection's Errors collection.
struct ErrorRecord {
    HRESULT number = E_FAIL;
    std::string description;
    std::string sqlState;
    int32_t nativeError = 0;
    std::string source;
};

class CProviderError : public std::exception {
public:
    /// A failure of the provider. The first of `records`, which must not be empty, gives the result code.
    explicit CProviderError(std::vector<ErrorRecord> records) : records_(std::move(records)) {}
    CProviderError(HRESULT result, std::string description, std::string sqlState = "HY000", int32_t nativeError = 0);

    /// A misuse that ADO finds by itself. It does not appear in the Errors collection.
    explicit CProviderError(ado::ErrorValueEnum error);

    HRESULT result() const { return records_.front().number; }
    const std::vector<ErrorRecord>& records() const { return records_; }
    bool bIsMisuse() const { return misuse_; }
    const char* what() const noexcept override { return records_.front().description.c_str(); }

private:
    std::vector<ErrorRecord> records_;
    bool misuse_ = false;
};

}  // namespace korvan::adostandin
