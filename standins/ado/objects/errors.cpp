#include "standins/ado/objects/errors.h"

#include "standins/ado/com/collection.h"

namespace korvan::adostandin {
namespace {

class CErrorObject final : public CComObject<ado::Error> {
public:
    explicit CErrorObject(ErrorRecord record) : CComObject("Error"), record_(std::move(record)) {}

    HRESULT get_Number(LONG* number) override { return GetNumber("get_Number", number, record_.number); }
    HRESULT get_Source(BSTR* source) override { return GetText("get_Source", source, record_.source); }
    HRESULT get_Description(BSTR* text) override { return GetText("get_Description", text, record_.description); }
    HRESULT get_HelpFile(BSTR* file) override { return GetText("get_HelpFile", file, ""); }
    HRESULT get_HelpContext(LONG* context) override { return GetNumber("get_HelpContext", context, 0); }
    HRESULT get_SQLState(BSTR* state) override { return GetText("get_SQLState", state, record_.sqlState); }
    HRESULT get_NativeError(LONG* number) override { return GetNumber("get_NativeError", number, record_.nativeError); }

private:
    HRESULT GetNumber(const char* member, LONG* answer, LONG number) {
        return Get(member, answer, [&] { return number; });
    }

    HRESULT GetText(const char* member, BSTR* answer, std::string_view text) {
        return Get(member, answer, [&] { return NewBstr(text); });
    }

    ErrorRecord record_;
};

class CErrorsObject final : public CCollection<ado::Errors, ado::Error> {
public:
    explicit CErrorsObject(ErrorLog shown) : CCollection("Errors"), shown_(std::move(shown)) {}

private:
    size_t nGetCount() override { return shown_->size(); }
    ComPtr<ado::Error> pGetItem(size_t position) override { return MakeObject<CErrorObject>((*shown_)[position]); }

    ErrorLog shown_;
};

}  // namespace

ComPtr<ado::Errors> pMakeErrors(ErrorLog errorLog) { return MakeObject<CErrorsObject>(std::move(errorLog)); }

}  // namespace korvan::adostandin
