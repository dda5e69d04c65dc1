// The runtime's `Execution` export, through which a module reaches the services and a host the settings.
#include <map>
#include <set>
#include <string>

#include "foundation/runtime_services.h"
#include "platform/win32.h"
#include "standins/runtime/library/error_service.h"
#include "standins/runtime/library/memory_service.h"
#include "standins/runtime/library/numeric_object.h"
#include "standins/runtime/library/text_service.h"
#include "standins/runtime/runtime_control.h"

namespace korvan::runtime {
namespace {

class CServices final : public IRuntimeControl {
public:
    /// The shared string and value classes inside this library use the services like any module's.
    CServices() {
        gMemoryService = &memory_;
        gTextService = &text_;
        gErrorService = &error_;
    }

    uint64_t nGetService(RuntimeService service) {
        if (leftOut_.contains(service)) return 0;
        switch (service) {
            case RuntimeService::Language: return language_;
            case RuntimeService::LanguageAddress: return reinterpret_cast<uint64_t>(&language_);
            case RuntimeService::Error: return reinterpret_cast<uint64_t>(gErrorService);
            case RuntimeService::Text: return reinterpret_cast<uint64_t>(gTextService);
            case RuntimeService::Memory: return reinterpret_cast<uint64_t>(gMemoryService);
        }
        return 0;
    }

    int64_t nGetLiveStrings() override { return memory_.nGetLiveStrings(); }
    int64_t nGetLiveNumerics() override { return CNumeric::nGetLiveCount(); }
    void FailAllocationsAfter(uint32_t successes) override { memory_.FailAllocationsAfter(successes); }
    uint32_t nAllowAllocations() override { return memory_.nAllowAllocations(); }
    void SetLanguage(uint32_t language) override { language_ = language; }
    void SetCodePage(uint32_t codePage, uint32_t charset) override { text_.SetCodePage(codePage, charset); }
    void SetMessage(uint32_t number, const char16_t* text) override { messages_[number] = text; }
    MessageCallback pGetMessageCallback() override { return nCopyMessage; }
    void LeaveOut(RuntimeService service) override { leftOut_.insert(service); }
    void LeaveOutProxy() override { LendNumericProxy(false); }

    void ResetSettings() override {
        leftOut_.clear();
        LendNumericProxy(true);
        nAllowAllocations();
        SetLanguage(kLanguageEnglish);
        SetCodePage(CTextService::kDefaultCodePage, CTextService::kDefaultCharset);
        messages_.clear();
    }

private:
    static int32_t nCopyMessage(uint32_t number, char16_t* buffer, int32_t capacity);

    CMemoryService memory_;
    CTextService text_;
    CErrorService error_;
    uint32_t language_ = kLanguageEnglish;
    std::map<uint32_t, std::u16string> messages_;
    std::set<RuntimeService> leftOut_;
};

CServices gServices;

int32_t CServices::nCopyMessage(uint32_t number, char16_t* buffer, int32_t capacity) {
    const auto found = gServices.messages_.find(number);
    if (found == gServices.messages_.end()) return 0;
    const auto copied = static_cast<int32_t>(found->second.copy(buffer, capacity));
    if (copied < capacity) buffer[copied] = 0;
    return static_cast<int32_t>(found->second.size());
}

}  // namespace

KV_EXPORT uint64_t Execution(uint32_t code, uint64_t argument) {
    switch (code) {
        case kExecutionGetService: return gServices.nGetService(RuntimeService{argument});
        case kExecutionGetControl: return reinterpret_cast<uint64_t>(static_cast<IRuntimeControl*>(&gServices));
        default: return 0;
    }
}

}  // namespace korvan::runtime
