// The runtime's error service, which describes failed conversions and makes delegates.
#pragma once

#include <cstdint>

#include "korvan/services.h"

namespace korvan::runtime {

class CErrorService final : public IErrorService {
public:
    void FillError(IError* error, int32_t result, uint32_t sourceType, uint32_t targetType) override;
    IDelegate* pCreateDelegate() override;
};

}  // namespace korvan::runtime
