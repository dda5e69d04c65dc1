#include "standins/ado/backend/provider_error.h"

namespace korvan::adostandin {
namespace {

const char* DescriptionOf(ado::ErrorValueEnum error) {
    switch (error) {
        case ado::adErrInvalidArgument: return "An argument has the wrong type or is out of range.";
        case ado::adErrNoCurrentRecord: return "The operation needs a current record, and there is none.";
        case ado::adErrIllegalOperation: return "The operation is not allowed now.";
        case ado::adErrInTransaction: return "A connection cannot be closed during a transaction.";
        case ado::adErrFeatureNotAvailable: return "The object or provider cannot perform the operation.";
        case ado::adErrItemNotFound: return "The collection has no item of that name or position.";
        case ado::adErrObjectInCollection: return "The object is already in the collection.";
        case ado::adErrObjectNotSet: return "The object is no longer valid.";
        case ado::adErrDataConversion: return "The value has the wrong type for the operation.";
        case ado::adErrObjectClosed: return "The operation is not allowed on a closed object.";
        case ado::adErrObjectOpen: return "The operation is not allowed on an open object.";
        case ado::adErrProviderNotFound: return "The provider cannot be found.";
        case ado::adErrInvalidParamInfo: return "The parameter is not properly defined.";
        case ado::adErrInvalidConnection: return "The connection is closed or missing.";
    }
    return "The operation failed.";
}

}  // namespace

CProviderError::CProviderError(HRESULT result, std::string description, std::string sqlState, int32_t nativeError)
    : records_{{result, std::move(description), std::move(sqlState), nativeError}} {}

CProviderError::CProviderError(ado::ErrorValueEnum error)
    : records_{{ado::ResultOf(error), DescriptionOf(error)}}, misuse_(true) {}

}  // namespace korvan::adostandin
