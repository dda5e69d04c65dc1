// A thin client of the ADO stand-in, for its tests. It goes through CoCreateInstance and the interfaces, as the driver
// does, and a call that fails unexpectedly throws, with ADO's description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/ado.h"
#include "standins/ado/ado_classes.h"
#include "support/databases/fresh_database.h"

namespace korvan::test {

void Must(HRESULT result);

/// Type and value: "I4:7", "TEXT:a", "BYTES:00ff", "DATE:2024-02-29 13:45:30.250", or "NULL".
std::string Describe(const VARIANT& value);

CVariant Text(std::string_view utf8);
CVariant Int(int32_t number);
CVariant Decimal(std::u16string_view digits);
CVariant Bytes(std::string_view bytes);

class CRows {
public:
    explicit CRows(ComPtr<ado::_Recordset> recordset) : recordset_(std::move(recordset)) {}

    ado::_Recordset* operator->() const { return recordset_.get(); }

    ComPtr<ado::Field20> Field(int index) const;
    CVariant Value(int index) const;
    /// The values of the current row without their types, with "|" between them.
    std::string Line() const;
    /// The lines from the current row to the end.
    Lines Rest() const;

    bool bBof() const;
    bool bEof() const;
    bool bIsOpen() const;
    LONG nAttributes(int index) const;
    CVariant Bookmark() const;

    void Put(int index, const CVariant& value) const;
    void AddNew() const;
    HRESULT Update() const;
    HRESULT Delete() const { return recordset_->Delete(ado::adAffectCurrent); }
    /// AddNew, a put for each value from the first column on, and Update.
    HRESULT Add(const std::vector<CVariant>& values) const;

private:
    ComPtr<ado::_Recordset> recordset_;
};

class AdoTest : public DatabaseTest {
protected:
    AdoTest();

    HRESULT Connect(std::u16string_view connectionString);
    HRESULT TryOpen(const CRows& rows, std::string_view query);
    static CRows NewRows();
    CRows Open(std::string_view query, int64_t maxRecords = 0);

    ComPtr<ado::_Command> Command(std::string_view text, const std::vector<CVariant>& parameters);
    CRows Open(std::string_view query, const std::vector<CVariant>& parameters);

    adostandin::CAdoClasses classes;
    /// Open on the test's database.
    ComPtr<ado::_Connection> connection;
};

}  // namespace korvan::test
