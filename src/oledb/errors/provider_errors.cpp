/*
 * Collects what ADO and COM can tell about a failed call into one text of tab-indented lines, and
 * stores that text and the codes in a CXError. The sources are tried in order: the connection's
 * ADO errors first, and the COM error object and the thread's error info only when those gave no
 * text. Whether the text is still empty is what decides each next step, so the helpers append
 * nothing for a value that is absent, empty or zero. Reading properties runs inside IfPossible,
 * because the entry points are noexcept and an exception leaving them would end the process.
 */
#include "oledb/errors/provider_errors.h"

#include "host/values/variant_conversion.h"
#include "oledb/connection/ado_connection.h"
#include "oledb/recordset/ado_recordset.h"

namespace korvan {

namespace {

/// A report does without what a provider cannot tell, however it fails to.
template <class Step>
void IfPossible(Step step) noexcept {
    // Lines that the step appended before it threw stay in the text, so a report may end early but
    // is not lost.
    try {
        step();
    } catch (...) {
    }
}

/// Nothing when the property cannot be read.
template <class Object>
std::optional<CWideString> ReadProperty(Object& object, HRESULT (Object::*get)(BSTR*)) {
    // The text is copied out as a CWideString, so the result does not depend on the BSTR, which is
    // local to this call.
    CBstr text;
    if (FAILED((object.*get)(text.pReceive()))) return {};
    return text.view();
}

/// 0 when the property cannot be read.
template <class Object, class Number>
requires std::is_integral_v<Number> int32_t ReadProperty(Object& object, HRESULT (Object::*get)(Number*)) {
    // A failed read and a true zero give the same result, and bAppendNumberLine leaves both out.
    Number number = 0;
    return SUCCEEDED((object.*get)(&number)) ? static_cast<int32_t>(number) : 0;
}

void bAppendTextLine(CWideString& text, std::u16string_view label, const std::optional<CWideString>& value) {
    if (value && !value->empty()) text += ConstructFormattedString(u"\t%s = %s\r\n", label, *value);
}

void bAppendNumberLine(CWideString& text, std::u16string_view label, int32_t number) {
    // Shows the number both signed and in hex, as results are usually looked up in hex: E_FAIL
    // appears as "-2147467259 (0x80004005)".
    if (number != 0) text += ConstructFormattedString(u"\t%s = %ld (0x%x)\r\n", label, number, number);
}

void bAppendGuidLine(CWideString& text, const GUID& guid) {
    if (guid == GUID{}) return;
    // The 16 bytes of a GUID make 32 hex digits, and the last place is for the terminating null.
    char16_t digits[33];
    GuidToHex(guid, digits);
    bAppendTextLine(text, u"GUID", CWideString(digits));
}

void AppendErrorInfoLines(CWideString& text, IErrorInfo& info) {
    bAppendTextLine(text, u"Description", ReadProperty(info, &IErrorInfo::GetDescription));
    bAppendTextLine(text, u"Source", ReadProperty(info, &IErrorInfo::GetSource));
    bAppendTextLine(text, u"Help File", ReadProperty(info, &IErrorInfo::GetHelpFile));
    bAppendNumberLine(text, u"Help Context", ReadProperty(info, &IErrorInfo::GetHelpContext));
}

void bAppendComErrorText(CWideString& text, const _com_error& failure) {
    if (IErrorInfo* info = failure.ErrorInfo()) AppendErrorInfoLines(text, *info);
    bAppendNumberLine(text, u"Error Number", failure.Error());
}

void bAppendThreadErrorText(CWideString& text) {
    ComPtr<IErrorInfo> info;
    // GetErrorInfo answers S_FALSE, which is a success code, when the thread has no error object,
    // so SUCCEEDED would let a null `info` through. The call also takes the object away from the
    // thread, so a second call would not find it again.
    if (GetErrorInfo(0, info.pReceive()) != S_OK) return;
    if (GUID guid{}; SUCCEEDED(info->GetGUID(&guid))) bAppendGuidLine(text, guid);
    AppendErrorInfoLines(text, *info);
}

void AppendAdoErrorLines(CXError& error, CWideString& text, ado::Error& entry) {
    bAppendTextLine(text, u"Description", ReadProperty(entry, &ado::Error::get_Description));
    bAppendTextLine(text, u"Source", ReadProperty(entry, &ado::Error::get_Source));
    bAppendTextLine(text, u"Help File", ReadProperty(entry, &ado::Error::get_HelpFile));
    bAppendNumberLine(text, u"Help Context", ReadProperty(entry, &ado::Error::get_HelpContext));
    bAppendTextLine(text, u"SQL State", ReadProperty(entry, &ado::Error::get_SQLState));
    bAppendNumberLine(text, u"Error Number", ReadProperty(entry, &ado::Error::get_Number));
    const int32_t nativeError = ReadProperty(entry, &ado::Error::get_NativeError);
    bAppendNumberLine(text, u"Native Error Number", nativeError);
    // The first native error other than 0 becomes the base code. With entries of 0, 1205 and 50000
    // the item is set to 0, then to 1205, and the third entry leaves it alone.
    if (error.nGetItemNumber(EIT_BASECODE) == 0) error.SetItem(EIT_BASECODE, nativeError);
}

void bSetFirstAdoErrorItems(CXError& error, ado::Error& first) {
    // Unlike the text lines, an item is set even when the property was read but is empty; only a
    // failed read leaves it as it was.
    if (const auto text = ReadProperty(first, &ado::Error::get_Description)) error.SetItem(EIT_ODBCDESCRIPTION, *text);
    if (const auto state = ReadProperty(first, &ado::Error::get_SQLState)) error.SetItem(EIT_ODBCCODE, *state);
}

/// Answers whether the connection's Errors collection had anything to say.
bool bAppendAdoErrorsText(CXError& error, CWideString& text, const CAdoConnection* connection) noexcept {
    const int32_t count = connection ? connection->nGetAdoErrorCount() : 0;
    IfPossible([&] {
        for (int32_t i = 0; i < count; ++i) {
            const ComPtr<ado::Error> entry = connection->GetAdoError(i);
            // A missing entry ends the loop, but the entries already written remain and still
            // count as an answer.
            if (!entry) return;
            if (i > 0) text += u"\r\n\r\n";
            AppendAdoErrorLines(error, text, *entry);
            if (i == 0) bSetFirstAdoErrorItems(error, *entry);
        }
    });
    return !text.empty();
}

}  // namespace

void AddComErrorInfo(CXError& error, const _com_error& failure, const CAdoConnection* connection) noexcept {
    error.SetItem(EIT_ADOCODE, failure.Error());
    CWideString text;
    if (!bAppendAdoErrorsText(error, text, connection)) {
        IfPossible([&] { bAppendComErrorText(text, failure); });
        // Guarded apart from the step before it, so that a failure while reading the COM error
        // does not keep the thread's error info out.
        IfPossible([&] { bAppendThreadErrorText(text); });
    }
    if (!text.empty()) error.SetSystemErrorText(text);
}

void AddHresultErrorInfo(CXError& error, HRESULT result, const CAdoConnection* connection) noexcept {
    error.SetItem(EIT_ADOCODE, result);
    CWideString text;
    if (!bAppendAdoErrorsText(error, text, connection)) IfPossible([&] { bAppendThreadErrorText(text); });
    // With no text from any source, the system's own message for the result takes its place.
    if (text.empty()) return SetHresultError(error, result);
    error.SetSystemErrorText(text);
}

void SetHresultError(CXError& error, HRESULT result) noexcept {
    error.SetSystemError(static_cast<uint32_t>(result));
    error.SetItem(EIT_ADOCODE, result);
    // A caller can treat S_OK as a failure where it needed something else, and the system's text
    // for S_OK would then report success.
    if (result == S_OK) error.SetSystemErrorMessage(MessageId::UnexpectedResult, {result});
}

void AddSqlTextInfo(CXError& error, std::u16string_view queryText, std::u16string_view sqlText) noexcept {
    if (!queryText.empty() && queryText != sqlText) {
        error.AddInfoMessage(MessageId::QueryText);
        error.AddInfo(queryText);
    }
    error.AddInfo(sqlText);
}

void AddRecordsetInfo(CXError& error, const CAdoRecordset* recordset) noexcept {
    if (recordset) IfPossible([&] { recordset->AppendRecordsetDiagnostic(error); });
}

}  // namespace korvan
