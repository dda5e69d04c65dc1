#include "standins/ado/com/gate.h"

#include <new>

#include "standins/ado/backend/text.h"

namespace korvan::adostandin {

HRESULT CGate::ReportFailure() {
    try {
        throw;
    } catch (const CProviderError& error) {
        return Report(error);
    } catch (const _com_error& error) {
        return Report(CProviderError(error.Error(), "An Automation call failed."));
    } catch (const std::bad_alloc&) {
        if (errorLog_) errorLog_->clear();
        SetErrorInfo(0, nullptr);
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        return Report(CProviderError(E_FAIL, error.what()));
    }
}

HRESULT CGate::Report(const CProviderError& error) {
    std::vector<ErrorRecord> records = error.records();
    for (ErrorRecord& record : records) {
        if (record.source.empty()) record.source = std::string("ADODB.") + objectName_;
    }
    const std::u16string description = ToUtf16(records.front().description);
    const std::u16string source = ToUtf16(records.front().source);
    SetErrorInfo(0, pMakeErrorInfo({description, source}).get());
    if (error.bIsMisuse()) records.clear();
    if (errorLog_) *errorLog_ = std::move(records);
    return error.result();
}

}  // namespace korvan::adostandin
