#include "platform/com.h"

#include <atomic>
#include <new>
#include <string>

#include "platform/automation.h"

namespace korvan {
namespace {

class CErrorInfo final : public IErrorInfo {
public:
    explicit CErrorInfo(const ComErrorDetails& details)
        : description_(details.description),
          source_(details.source),
          helpFile_(details.helpFile),
          guid_(details.guid),
          helpContext_(details.helpContext) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        const bool known = iid == IID_IUnknown || iid == IID_IErrorInfo;
        *object = known ? ComPtr<IErrorInfo>(this).pDetach() : nullptr;
        return known ? S_OK : E_NOINTERFACE;
    }

    ULONG AddRef() override { return ++count_; }

    ULONG Release() override {
        const ULONG left = --count_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetGUID(GUID* guid) override { return Give(guid_, guid); }
    HRESULT GetSource(BSTR* source) override { return GiveText(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return GiveText(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return GiveText(helpFile_, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override { return Give(helpContext_, helpContext); }

private:
    template <class T>
    static HRESULT Give(const T& value, T* out) {
        if (!out) return E_INVALIDARG;
        *out = value;
        return S_OK;
    }

    static HRESULT GiveText(std::u16string_view text, BSTR* out) {
        if (!out) return E_INVALIDARG;
        *out = text.empty() ? nullptr : AllocBstr(text);
        return *out || text.empty() ? S_OK : E_OUTOFMEMORY;
    }

    std::atomic<ULONG> count_ = 0;
    std::u16string description_, source_, helpFile_;
    GUID guid_;
    DWORD helpContext_;
};

}  // namespace

void ThrowComError(HRESULT result) { throw _com_error(result); }

void ThrowComError(HRESULT result, IUnknown* object, REFIID iid) {
    ComPtr<ISupportErrorInfo> support;
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(ComPtr<IUnknown>(object).QueryInterface(support)) &&
        support->InterfaceSupportsErrorInfo(iid) == S_OK) {
        GetErrorInfo(0, info.pReceive());
    }
    throw _com_error(result, std::move(info));
}

ComPtr<IErrorInfo> pMakeErrorInfo(const ComErrorDetails& details) noexcept {
    try {
        return new CErrorInfo(details);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace korvan
