/*
 * Drives ADO through its COM interfaces and turns results into short texts that tests can compare.
 * Calls that are expected to succeed go through Must, which throws; those whose failure a test may
 * want to see answer their HRESULT instead. CRows walks one recordset and builds its lines from
 * Describe, while AdoTest opens the connection that its recordsets and commands share.
 */
#include "ado/ado_client.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "standins/ado/backend/text.h"

namespace korvan::test {
namespace {

using namespace ado;
using adostandin::ToUtf16;
using adostandin::ToUtf8;

template <class... Arguments>
std::string Printed(const char* format, Arguments... arguments) {
    // snprintf cuts off what does not fit. The longest text printed here, a date with its
    // milliseconds, takes 23 characters.
    char text[64];
    std::snprintf(text, sizeof text, format, arguments...);
    return text;
}

template <class Real>
std::string Shortest(Real number) {
    char text[32];
    // to_chars writes the fewest digits that read back as the same number, so a float of 0.1 stays
    // "0.1" as long as it is not widened to double first. It writes no terminator, hence the pair
    // of pointers.
    return {text, std::to_chars(text, text + sizeof text, number).ptr};
}

std::string DateText(DATE date) {
    SYSTEMTIME day{};
    VariantTimeToSystemTime(std::trunc(date), &day);
    // The fraction of a DATE is the time of day, counted forward even before day zero: -1.25 is
    // 06:00 on day -1, hence the absolute value. The time is worked out here because
    // VariantTimeToSystemTime does not give milliseconds. 13:45:30.250 is 49530250 ms, which the
    // divisions below take apart.
    const int ms = static_cast<int>(std::lround(std::abs(date - std::trunc(date)) * 86'400'000));
    return Printed("%04d-%02d-%02d %02d:%02d:%02d.%03d", day.wYear, day.wMonth, day.wDay, ms / 3'600'000,
                   ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

std::string DecimalText(DECIMAL number) {
    CBstr text;
    Must(VarBstrFromDec(&number, LOCALE_INVARIANT, 0, text.pReceive()));
    std::string digits = ToUtf8(text.view());
    // Windows drops the zeros at the end of a fraction.
    if (digits.find('.') != digits.npos) digits.erase(digits.find_last_not_of('0') + 1);
    // "3.00" has become "3." by now and ends as "3", while "2.50" is already "2.5". A number
    // without a point, such as "100", keeps its zeros.
    if (digits.ends_with('.')) digits.pop_back();
    return digits;
}

}  // namespace

// Any success code passes, S_FALSE included. Reading the error object also removes it from the
// thread. Without one the description stays empty and the message holds just the code, as in
// "80004005 ".
void Must(HRESULT result) {
    if (SUCCEEDED(result)) return;
    ComPtr<IErrorInfo> info;
    CBstr description;
    if (GetErrorInfo(0, info.pReceive()) == S_OK) info->GetDescription(description.pReceive());
    throw std::runtime_error(Printed("%08X ", unsigned(result)) + ToUtf8(description.view()));
}

std::string Describe(const VARIANT& value) {
    switch (value.vt) {
        case VT_NULL: return "NULL";
        // VARIANT_TRUE is -1, so true reads "BOOL:-1".
        case VT_BOOL: return "BOOL:" + std::to_string(value.boolVal);
        case VT_I1: return "I1:" + std::to_string(static_cast<int8_t>(value.cVal));
        case VT_I2: return "I2:" + std::to_string(value.iVal);
        case VT_I4: return "I4:" + std::to_string(value.lVal);
        case VT_UI2: return "UI2:" + std::to_string(value.uiVal);
        case VT_R4: return "R4:" + Shortest(value.fltVal);
        case VT_R8: return "R8:" + Shortest(value.dblVal);
        case VT_DECIMAL: return "DECIMAL:" + DecimalText(value.decVal);
        case VT_DATE: return "DATE:" + DateText(value.date);
        case VT_BSTR: return "TEXT:" + ToUtf8(value.bstrVal);
        case VT_ARRAY | VT_UI1: {
            std::string text = "BYTES:";
            const CSafeArrayData data(value.parray);
            for (uint8_t byte : data.elements()) text += Printed("%02x", byte);
            return text;
        }
        // An unexpected type gives a text without a colon, so a comparison fails and shows the
        // type's number.
        default: return "type " + std::to_string(value.vt);
    }
}

CVariant Text(std::string_view utf8) { return CVariant::FromText(ToUtf16(utf8)); }

CVariant Int(int32_t number) { return CVariant::FromInt32(number); }

CVariant Decimal(std::u16string_view digits) {
    DECIMAL number{};
    // The copy supplies the terminator that a view need not have. The invariant locale makes the
    // point the decimal sign on every machine.
    Must(VarDecFromStr(std::u16string(digits).data(), LOCALE_INVARIANT, 0, &number));
    return CVariant::FromDecimal(number);
}

CVariant Bytes(std::string_view bytes) {
    return CVariant::FromBytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

ComPtr<Field20> CRows::Field(int index) const {
    ComPtr<Fields> fields;
    ComPtr<Field20> field;
    Must(recordset_->get_Fields(fields.pReceive()));
    Must(fields->get_Item(Int(index), field.pReceive()));
    return field;
}

CVariant CRows::Value(int index) const {
    CVariant value;
    Must(Field(index)->get_Value(&value));
    return value;
}

std::string CRows::Line() const {
    ComPtr<Fields> fields;
    LONG count = 0;
    Must(recordset_->get_Fields(fields.pReceive()));
    Must(fields->get_Count(&count));
    std::string line;
    for (int i = 0; i < count; ++i) {
        const std::string value = Describe(Value(i));
        // The cut is at the first colon, so "TEXT:a:b" gives "a:b". "NULL" has no colon: npos + 1
        // is 0, and the whole text stays.
        line += (i ? "|" : "") + value.substr(value.find(':') + 1);
    }
    return line;
}

Lines CRows::Rest() const {
    Lines lines;
    // This moves the recordset itself, so it stands at the end afterwards and a second call gives
    // no lines.
    for (; !bEof(); Must(recordset_->MoveNext())) lines.push_back(Line());
    return lines;
}

bool CRows::bBof() const {
    VARIANT_BOOL bof = 0;
    Must(recordset_->get_BOF(&bof));
    return bof;
}

bool CRows::bEof() const {
    VARIANT_BOOL eof = 0;
    Must(recordset_->get_EOF(&eof));
    return eof;
}

bool CRows::bIsOpen() const {
    LONG state = 0;
    Must(recordset_->get_State(&state));
    // The state is a set of bits, and just the plain open state counts: a recordset that is open
    // and still fetching reads as not open.
    return state == adStateOpen;
}

LONG CRows::nAttributes(int index) const {
    LONG attributes = 0;
    Must(Field(index)->get_Attributes(&attributes));
    return attributes;
}

CVariant CRows::Bookmark() const {
    CVariant bookmark;
    Must(recordset_->get_Bookmark(&bookmark));
    return bookmark;
}

void CRows::Put(int index, const CVariant& value) const { Must(Field(index)->put_Value(value)); }

void CRows::AddNew() const { Must(recordset_->AddNew(CVariant::Missing(), CVariant::Missing())); }

HRESULT CRows::Update() const { return recordset_->Update(CVariant::Missing(), CVariant::Missing()); }

HRESULT CRows::Add(const std::vector<CVariant>& values) const {
    AddNew();
    for (size_t i = 0; i < values.size(); ++i) Put(static_cast<int>(i), values[i]);
    const HRESULT result = Update();
    // A refused record would otherwise stay pending and get in the way of the next move or AddNew
    // on this recordset. A value that cannot be put throws before this point.
    if (FAILED(result)) recordset_->CancelUpdate();
    return result;
}

AdoTest::AdoTest() {
    Must(connection.CreateInstance(CLSID_Connection));
    Must(Connect(database.source().ConnectionString()));
}

HRESULT AdoTest::Connect(std::u16string_view connectionString) {
    // User and password are null, so the connection string must carry them.
    return connection->Open(CBstr(connectionString).get(), nullptr, nullptr, adOptionUnspecified);
}

CRows AdoTest::NewRows() {
    ComPtr<_Recordset> recordset;
    Must(recordset.CreateInstance(CLSID_Recordset));
    return CRows(recordset);
}

HRESULT AdoTest::TryOpen(const CRows& rows, std::string_view query) {
    // Keyset and optimistic locking let the tests add and change rows through the recordset.
    return rows->Open(Text(query), CVariant::FromDispatch(connection.get()), adOpenKeyset, adLockOptimistic, adCmdText);
}

CRows AdoTest::Open(std::string_view query, int64_t maxRecords) {
    const CRows rows = NewRows();
    // ADO takes this limit just while the recordset is closed, so it is set before Open. Zero
    // means no limit.
    Must(rows->put_MaxRecords(maxRecords));
    Must(TryOpen(rows, query));
    return rows;
}

ComPtr<_Command> AdoTest::Command(std::string_view text, const std::vector<CVariant>& parameters) {
    ComPtr<_Command> command;
    ComPtr<Parameters> list;
    Must(command.CreateInstance(CLSID_Command));
    Must(command->putref_ActiveConnection(connection.get()));
    Must(command->put_CommandText(Text(text).bstrVal));
    Must(command->get_Parameters(list.pReceive()));
    for (const CVariant& value : parameters) {
        const bool isBytes = value.vt & VT_ARRAY;
        // For plain values the VARIANT type number is also the ADO type number: VT_I4 and
        // adInteger are both 3, VT_BSTR and adBSTR both 8. Byte arrays need a type of their own
        // and a size, and a NULL says nothing about its type, so it goes as adVariant.
        const auto type = isBytes ? adLongVarBinary : value.vt == VT_NULL ? adVariant : DataTypeEnum(value.vt);
        ComPtr<_Parameter> parameter;
        Must(command->CreateParameter(nullptr, type, adParamInput, isBytes ? INT32_MAX : 0, value,
                                      parameter.pReceive()));
        // The order of appending matters, since each "?" takes its parameter by position.
        Must(list->Append(parameter.get()));
    }
    return command;
}

CRows AdoTest::Open(std::string_view query, const std::vector<CVariant>& parameters) {
    const CRows rows = NewRows();
    // The connection argument stays out because the command brings its own. The temporary command
    // lives until Open has returned.
    Must(rows->Open(CVariant::FromDispatch(Command(query, parameters).get()), CVariant::Missing(), adOpenKeyset,
                    adLockOptimistic, adOptionUnspecified));
    return rows;
}

}  // namespace korvan::test
