// Our declarations of ADO against the toolchain's: a member at the wrong slot, or an argument of the wrong width, would
// go unnoticed on the stand-in and corrupt the stack on the real thing.
#include <gtest/gtest.h>

#include <bit>
#include <type_traits>
#include <vector>

#include "platform/ado/ado.h"
#include "platform/ado/adox.h"
#include "platform/ado/enumerator.h"

// The toolchain's headers come last, for their macros. ADOX's needs ADO's before it.
#include <adoint_backcompat.h>

#include <adoctint.h>
#include <oledb.h>

namespace {

namespace ado = korvan::ado;

/// The width of an argument, or minus the width of the number that it points to.
template <class T>
constexpr int WidthOf() {
    using Pointee = std::remove_pointer_t<T>;
    // sizeof of a reference type gives the size of the object referred to, so references come
    // first and count as the pointer that is really passed. A pointer to a number comes out
    // negative: a short* gives -2 and a long* gives -4, though both are 8 bytes wide in a 64-bit
    // build. Pointers to interfaces, structures or other pointers count by their own width alone.
    if constexpr (std::is_reference_v<T>)
        return sizeof(void*);
    else if constexpr (std::is_pointer_v<T> && (std::is_arithmetic_v<Pointee> || std::is_enum_v<Pointee>))
        return -static_cast<int>(sizeof(Pointee));
    else
        return sizeof(T);
}

/// The member's place in the table of virtual functions, followed by the widths of its arguments.
template <class Interface, class... Arguments>
std::vector<ptrdiff_t> ShapeOf(HRESULT (Interface::*member)(Arguments...)) {
    // The two words of a member pointer in the Itanium C++ ABI, as GCC uses it. For a virtual
    // function on x86 the first word is the byte offset into the table plus one, so slot 7 gives 7
    // * 8 + 1 = 57 in a 64-bit build.
    struct MemberPointer {
        ptrdiff_t offset, adjustment;
    };
    // Two shapes are equal only if the slot, the number of arguments and every width agree. A
    // member in slot 7 with one long* gives {57, -4}.
    return {std::bit_cast<MemberPointer>(member).offset, WidthOf<Arguments>()...};
}

// Each rescan lets the preprocessor take more members off the list, so the nesting bounds how long
// a list can be. One that is too long does not lose members silently: macro names are left over in
// the code, which then does not compile.
#define EXPECT_SAME_MEMBERS(...) \
    KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESCAN(KV_RESCAN(EXPECT_EACH(__VA_ARGS__))))))))
// Compares one member and hands the others on; __VA_OPT__ ends the chain when none is left. The
// block that uses it must declare Ours and Theirs.
#define EXPECT_EACH(member, ...)                                 \
    EXPECT_EQ(ShapeOf(&Ours::member), ShapeOf(&Theirs::member)); \
    __VA_OPT__(EXPECT_REST KV_PARENTHESES(__VA_ARGS__))
// A macro is not expanded again inside its own expansion, so EXPECT_EACH cannot call itself
// directly. This detour yields its bare name, and a later rescan makes the call.
#define EXPECT_REST() EXPECT_EACH

// Only the listed members are compared, but each one's offset depends on every virtual function
// declared before it: leaving one out would move those after it by 8 bytes in a 64-bit build.
TEST(AdoDeclarations, AdoMembersAreWhereTheToolchainHasThem) {
    {
        using Ours = ado::_Collection;
        using Theirs = ::_ADOCollection;
        EXPECT_SAME_MEMBERS(get_Count);
    }
    {
        using Ours = ado::Property;
        using Theirs = ::ADOProperty;
        EXPECT_SAME_MEMBERS(get_Value, put_Value);
    }
    {
        using Ours = ado::Properties;
        using Theirs = ::ADOProperties;
        EXPECT_SAME_MEMBERS(get_Item);
    }
    {
        using Ours = ado::Error;
        using Theirs = ::ADOError;
        EXPECT_SAME_MEMBERS(get_Number, get_Source, get_Description, get_HelpFile, get_HelpContext, get_SQLState,
                            get_NativeError);
    }
    {
        using Ours = ado::Errors;
        using Theirs = ::ADOErrors;
        EXPECT_SAME_MEMBERS(get_Item);
    }
    {
        using Ours = ado::Field20;
        using Theirs = ::Field20;
        EXPECT_SAME_MEMBERS(get_Properties, get_ActualSize, get_Attributes, get_DefinedSize, get_Name, get_Type,
                            get_Value, put_Value, get_Precision, get_NumericScale, AppendChunk, GetChunk);
    }
    {
        using Ours = ado::Fields;
        using Theirs = ::ADOFields;
        EXPECT_SAME_MEMBERS(get_Item);
    }
    {
        using Ours = ado::_Recordset;
        using Theirs = ::_ADORecordset;
        // Members without arguments, such as MoveNext and MovePrevious, have a shape of the offset
        // alone, so only their slots tell them apart.
        EXPECT_SAME_MEMBERS(get_AbsolutePosition, get_BOF, get_Bookmark, put_Bookmark, put_CacheSize, get_CursorType,
                            get_EOF, get_Fields, get_LockType, put_MaxRecords, get_RecordCount, AddNew, CancelUpdate,
                            Close, Delete, Move, MoveNext, MovePrevious, MoveFirst, MoveLast, Open, Update, get_Status,
                            get_State, get_CursorLocation, put_CursorLocation, Supports);
    }
    {
        using Ours = ado::_Connection;
        using Theirs = ::_ADOConnection;
        // A BSTR is itself a pointer to 16-bit characters, so even one passed by value counts as
        // -2, as the texts given to Open do.
        EXPECT_SAME_MEMBERS(put_CommandTimeout, put_ConnectionTimeout, Close, BeginTrans, CommitTrans, RollbackTrans,
                            Open, get_Errors, put_Mode, OpenSchema);
    }
    {
        using Ours = ado::_Parameter;
        using Theirs = ::_ADOParameter;
        EXPECT_SAME_MEMBERS(get_Value, put_Value, get_Type, put_Precision);
    }
    {
        using Ours = ado::Parameters;
        using Theirs = ::ADOParameters;
        EXPECT_SAME_MEMBERS(Append, get_Item);
    }
    {
        using Ours = ado::_Command;
        using Theirs = ::_ADOCommand;
        EXPECT_SAME_MEMBERS(putref_ActiveConnection, get_CommandText, put_CommandText, put_Prepared, Execute,
                            CreateParameter, get_Parameters, put_CommandType, put_NamedParameters);
    }
}

TEST(AdoDeclarations, AdoxMembersAreWhereTheToolchainHasThem) {
    {
        using Ours = ado::_Column;
        using Theirs = ::_ADOColumn;
        EXPECT_SAME_MEMBERS(get_Name, put_Name, get_Attributes, put_Attributes, get_DefinedSize, put_DefinedSize,
                            get_NumericScale, put_NumericScale, get_Precision, put_Precision, get_RelatedColumn,
                            get_Type, put_Type, get_Properties, putref_ParentCatalog);
    }
    {
        using Ours = ado::Columns;
        using Theirs = ::ADOColumns;
        EXPECT_SAME_MEMBERS(get_Item, Append, Delete);
    }
    {
        using Ours = ado::_Index;
        using Theirs = ::_ADOIndex;
        EXPECT_SAME_MEMBERS(get_Name, put_Name, get_PrimaryKey, get_Unique, put_Unique, get_Columns);
    }
    {
        using Ours = ado::Indexes;
        using Theirs = ::ADOIndexes;
        EXPECT_SAME_MEMBERS(get_Item, Append);
    }
    {
        using Ours = ado::_Key;
        using Theirs = ::_ADOKey;
        EXPECT_SAME_MEMBERS(get_Name, get_DeleteRule, get_Type, get_RelatedTable, get_UpdateRule, get_Columns);
    }
    {
        using Ours = ado::Keys;
        using Theirs = ::ADOKeys;
        EXPECT_SAME_MEMBERS(get_Item);
    }
    {
        using Ours = ado::_Table;
        using Theirs = ::_ADOTable;
        EXPECT_SAME_MEMBERS(get_Columns, get_Name, put_Name, get_Type, get_Indexes, get_Keys, putref_ParentCatalog);
    }
    {
        using Ours = ado::Tables;
        using Theirs = ::ADOTables;
        EXPECT_SAME_MEMBERS(get_Item, Append, Delete);
    }
    {
        using Ours = ado::View;
        using Theirs = ::ADOView;
        EXPECT_SAME_MEMBERS(get_Name);
    }
    {
        using Ours = ado::Views;
        using Theirs = ::ADOViews;
        EXPECT_SAME_MEMBERS(get_Item);
    }
    {
        using Ours = ado::_Catalog;
        using Theirs = ::_ADOCatalog;
        EXPECT_SAME_MEMBERS(get_Tables, put_ActiveConnection, get_Views, Create, GetObjectOwner);
    }
}

TEST(AdoDeclarations, TheEnumeratorHasItsWideForm) {
    {
        using Ours = ado::ISourcesRowset;
        using Theirs = ::ISourcesRowset;
        // The interface identifier is passed by reference here, so it counts as a pointer and not
        // as the 16 bytes of a GUID.
        EXPECT_SAME_MEMBERS(GetSourcesRowset);
    }
    {
        using Ours = ado::IRowset;
        using Theirs = ::IRowset;
        EXPECT_SAME_MEMBERS(GetData, GetNextRows, ReleaseRows);
    }
    {
        using Ours = ado::IAccessor;
        using Theirs = ::IAccessor;
        EXPECT_SAME_MEMBERS(CreateAccessor, ReleaseAccessor);
    }

    // The bindings reach the provider through a pointer, so the shapes above say nothing of their
    // layout. Each offset also covers the members in front of it: four 8-byte members put obStatus
    // at 24 in a 64-bit build, where 4-byte ones would put it at 12.
    EXPECT_EQ(sizeof(ado::DBBINDING), sizeof(::DBBINDING));
    EXPECT_EQ(offsetof(ado::DBBINDING, obStatus), offsetof(::DBBINDING, obStatus));
    EXPECT_EQ(offsetof(ado::DBBINDING, dwPart), offsetof(::DBBINDING, dwPart));
    EXPECT_EQ(offsetof(ado::DBBINDING, cbMaxLen), offsetof(::DBBINDING, cbMaxLen));
    EXPECT_EQ(offsetof(ado::DBBINDING, wType), offsetof(::DBBINDING, wType));
    EXPECT_EQ(sizeof(ado::DBLENGTH), sizeof(::DBLENGTH));
}

}  // namespace
