// The statement in the form that runs its queries through ADO, and writes records through its recordset.
#pragma once

#include "sql/statement/sql_statement.h"

namespace korvan {

class CAdoField;
class CAdoRecordsetCursor;
class CConnectionOledb;
class CRecordItemOledb;
class CSqlResultCursorOledb;

class CSqlStatementOledb final : public CSqlStatement {
public:
    explicit CSqlStatementOledb(CTable& table);

    void Reset() override;
    bool bOpenForDescription(CErrorState* error) override;
    bool bReadColumn(CValueConverter& converter, int32_t column, CErrorState* error) override;
    bool bExtractMemo(CSqlItem& item, std::u16string_view path, CErrorState* error) override;
    bool bAddRecord(WriteOptions options, CErrorState* error) override;
    bool bModifyRecord(WriteOptions options, CErrorState* error) override;
    bool bDeleteRecord(CErrorState* error) override;

    /// Null while no recordset is open.
    CAdoRecordsetCursor* pGetRecordsetCursor() const { return recordset_; }
    /// Selects the whole table and asks the recordset how many rows it has.
    bool bGetRecordsetRowCount(int64_t& count, CErrorState* error);

private:
    /// What a record write is, for the steps that it is made of.
    struct RowWrite {
        bool adding;
        WriteOptions options;
    };

    bool bExecute(ReadOptions options, CErrorState* error) override;
    bool bFetchRow(ReadDirection direction, int64_t count, RowMove& move, CErrorState* error) override;
    bool bGetColumnText(CTypedValue& text, int32_t column, CErrorState* error) override;
    void bGetBookmark(CRecordPosition& position) override;
    bool SetBookmarkFromPosition(const CRecordPosition& position) override;
    void RememberBookmarks() override;
    Ref<CKeySearch> pNewKeySearch() const override;
    Ref<CFilterKeySearch> pNewFilterKeySearch() const override;

    CConnectionOledb& connection() const;
    CSqlResultCursorOledb& result();
    /// `maxRecords` 0 is no limit.
    bool bExecuteThroughAdo(int64_t maxRecords, ReadOptions options, CErrorState* error);
    bool bCheckRecordsetOpen(uint32_t site, CErrorState* error) const;
    /// Without SQL that locks them, the rows read are locked only when the provider granted the pessimistic lock.
    bool bCheckRowsLocked(CErrorState* error);

    /// Runs `write` on the recordset that the current row came from, and records what it raises.
    template <class Write>
    bool bOnRecordset(uint32_t site, CErrorState* error, Write write);
    bool bCheckIdentifierOptions(const RowWrite& write, CErrorState* error) const;
    bool bOpenRecordsetForWrite(CErrorState* error);
    bool bWriteRow(const RowWrite& write, CErrorState* error);
    bool bWriteItems(const RowWrite& write, CErrorState* error);
    bool bSettleIdentifier(CRecordItemOledb& identifier, const RowWrite& write, bool& given, CErrorState* error);
    void MapProviderError(const RowWrite& write, CErrorState& error);
    CSqlItem* pFindMissingValue() const;
    void AddCause(CErrorState& error, ErrorId id, ErrorKind kind, std::u16string_view item) const;

    /// The result cursor's, or during a write to rows in memory the indexed view's.
    CAdoRecordsetCursor* recordset_ = nullptr;
};

}  // namespace korvan
