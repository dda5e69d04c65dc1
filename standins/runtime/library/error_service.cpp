#include "standins/runtime/library/error_service.h"

#include <atomic>
#include <iterator>
#include <new>

#include "korvan/error.h"
#include "platform/wide_printf.h"
#include "standins/runtime/runtime_control.h"

namespace korvan::runtime {
namespace {

/// This runtime runs no programs, so a delegate has no procedure to remember.
class CDelegate final : public IDelegate {
public:
    void AddRef() override { ++count_; }
    void Release() override {
        if (--count_ == 0) delete this;
    }
    void Assign(const void*) override {}

private:
    std::atomic<uint32_t> count_ = 1;
};

}  // namespace

void CErrorService::FillError(IError* error, int32_t result, uint32_t sourceType, uint32_t targetType) {
    char16_t text[128];
    nFormatWide(text, std::size(text), u"A value of type %u cannot be converted to type %u (result %d).", sourceType,
                targetType, result);
    error->state = ErrorLevel::Fatal;
    error->code = kConversionErrorBase + result;
    error->SetText(&error->message, text);
}

IDelegate* CErrorService::pCreateDelegate() { return new (std::nothrow) CDelegate; }

}  // namespace korvan::runtime
