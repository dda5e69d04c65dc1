// The driver's own description of a table or query result: built once, from a data source, a result or an analysed
// query, and then read.
//
// Code that may also meet one of the host's takes an ITableDesc; see "description_access.h".
#pragma once

#include <cstdint>
#include <string_view>

#include "datamodel/descriptions/column_desc.h"
#include "host/driver/connection_ref.h"

namespace korvan {

class CSqlResultCursor;
class CTableStructure;

using CColumnPtrArray = CObjectArray<CColumnDesc>;

/// Names always compare without regard to case and accents.
enum class NameMatch { Whole, IgnoreTrailingBlanks };

/// What is read from the data source.
enum class DescribeScope : uint32_t { ColumnsAndKeys = 0, ColumnsOnly = 1 };

class CTableDesc : public CCountedDescription<ITableDesc> {
public:
    enum class Origin { New, OpenedByName, Result };

    explicit CTableDesc(CConnection* connection);
    ~CTableDesc() override;

    /// Gives the description both its names and fills it from the data source.
    bool bOpenByName(std::u16string_view name, DescribeScope scope, CErrorState* error);
    /// Fills the description from the table of its name. This form runs the catalogue queries of the four hooks below.
    virtual bool bDescribeFromSource(DescribeScope scope, CErrorState* error);
    /// One column for each of the result's. A description without a name gets one that is unique to the cursor.
    bool bDescribeFromResult(CSqlResultCursor& cursor, CErrorState* error);
    /// One column for each item of the query; those that it already has are brought up to date.
    bool bDescribeFromStructure(CTableStructure& structure, CErrorState* error);

    /// Names a nameless column, numbers a name that is taken, and files the column among the keys and memos. Position
    /// or key number 0 puts it in front. Composite keys must come last. Finish with ComputeColumnOffsets.
    bool bAddColumn(CColumnDesc& column);
    /// Files a column that became a key after it was added, under the next key number. Once is enough: more do nothing.
    void AddKey(CColumnDesc& column);
    /// Lays the columns out in a record and lists the memos. Call it again when a column's definition has changed.
    void ComputeColumnOffsets();

    void SetName(std::u16string_view name) { name_ = name; }
    void SetPhysicalName(std::u16string_view name) { physicalName_ = name; }
    /// The data source's word for the kind of table, such as "VIEW". The host reads it as the third extra text.
    void SetTypeText(std::u16string_view text) { typeText_ = text; }
    void SetDefaultKey(CColumnDesc* column);

    CConnection* pGetConnection() const { return connection_.get(); }
    Origin origin() const { return origin_; }
    const CColumnPtrArray& columns() const { return columns_; }
    const CColumnPtrArray& keys() const { return keys_; }
    /// The values size with the composite keys counted in.
    uint32_t nGetTotalValuesSize() const { return totalValuesSize_; }

    /// The first column of that name, or null.
    Ref<CColumnDesc> pFindItemByName(std::u16string_view name, NameMatch match = NameMatch::Whole) const;
    /// The same, with an error when there is none.
    Ref<CColumnDesc> pGetColumnOrFail(std::u16string_view name, CErrorState* error);
    /// Whether this description has every plain column of `other`. The error names the first that is missing.
    bool bCompareDescriptions(ITableDesc& other, CErrorState* error);

    Ref<CTableDesc> pClone(Flags<CloneOption> options, CErrorState* error);

    static CWideString MakeNumberedName(std::u16string_view name, uint32_t number);

    const char16_t* pszGetName() override { return name_.pGetText(); }
    uint32_t nGetValuesSize() override { return valuesSize_; }
    uint32_t nGetColumnCount() override { return static_cast<uint32_t>(columns_.size()); }
    uint32_t nGetKeyCount() override { return static_cast<uint32_t>(keys_.size()); }
    uint32_t nGetMemoCount() override { return static_cast<uint32_t>(memos_.size()); }
    uint32_t nGetNullFlagCount() override { return nGetColumnCount(); }
    // These five are for the host: each adds an interface reference.
    IColumnDesc* pGetColumn(uint32_t index) override { return pHandOutAt(columns_, index); }
    IColumnDesc* pFindColumn(const char16_t* name) override;
    IColumnDesc* pGetKey(uint32_t index) override { return pHandOutAt(keys_, index); }
    IColumnDesc* pGetMemo(uint32_t index) override { return pHandOutAt(memos_, index); }
    IColumnDesc* pGetDefaultKey() override;
    const char16_t* pszGetPhysicalName() override { return physicalName_.pGetText(); }
    const char16_t* pszGetExtraText1() override { return u""; }
    const char16_t* pszGetExtraText2() override { return u""; }
    const char16_t* pszGetExtraText3() override { return typeText_.pGetText(); }
    const char16_t* pszGetCatalogName() override;

protected:
    virtual bool bWriteColumnQuery(CWideString& /*sql*/) { return false; }
    virtual bool bTakeColumnsFromResult(CSqlResultCursor&, CErrorState*) { return false; }
    virtual bool bWriteKeyQuery(CWideString& /*sql*/) { return false; }
    virtual bool bTakeKeysFromResult(CSqlResultCursor&, CErrorState*) { return false; }

private:
    static IColumnDesc* pHandOutAt(const CColumnPtrArray& list, uint32_t index);
    void GiveFreeName(CColumnDesc& column) const;
    CColumnDesc* pChooseDefaultKey() const;
    /// Brings the key list in step with what the column has become.
    void Refile(CColumnDesc& column);

    ConnectionRef connection_;
    CWideString name_;
    CWideString physicalName_;
    CWideString typeText_;
    CWideString catalogName_;  // as last answered
    uint32_t valuesSize_ = 0;
    uint32_t totalValuesSize_ = 0;
    uint32_t elementCounter_ = 0;
    CColumnPtrArray columns_;
    CColumnPtrArray keys_;
    CColumnPtrArray memos_;
    Ref<CColumnDesc> defaultKey_;
    Origin origin_ = Origin::New;
};

}  // namespace korvan
