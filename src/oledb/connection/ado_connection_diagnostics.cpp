// A CAdoConnection as a text for people.
#include <span>

#include "foundation/errors/error.h"
#include "oledb/connection/ado_connection.h"
#include "sql/connection/keyword_text.h"

namespace korvan {

namespace {

using namespace ado;

/// Something that a cursor can do when it has all of the capabilities.
struct Ability {
    // Ends with a semicolon, since Split joins names without a separator.
    std::u16string_view name;
    // Bits of ADO's CursorOptionEnum, all of them required; 0 requires none.
    uint32_t capabilities;
};

constexpr Ability kCursorOptions[] = {
    {u"adAddNew;", adAddNew},
    {u"adApproxPosition;", adApproxPosition},
    {u"adBookmark;", adBookmark},
    {u"adDelete;", adDelete},
    {u"adFind;", adFind},
    {u"adHoldRecords;", adHoldRecords},
    {u"adIndex;", adIndex},
    {u"adMovePrevious;", adMovePrevious},
    {u"adNotify;", adNotify},
    {u"adResync;", adResync},
    {u"adSeek;", adSeek},
    {u"adUpdate;", adUpdate},
    {u"adUpdateBatch;", adUpdateBatch},
};

constexpr Ability kHostFunctions[] = {
    {u"DAjoute;", adBookmark | adAddNew | adUpdate},
    {u"DSupprime;", adDelete},
    {u"DModifie;", adBookmark | adUpdate},
    {u"DPositionCourante;", 0},
    {u"DAvance;", 0},
    {u"DRecule;", adMovePrevious},
    {u"DLitPremier;", adBookmark},
    {u"DLitSuivant;", adBookmark},
    {u"DLitPrecedent;", adBookmark | adMovePrevious},
    {u"DRecherche;", 0},
};

struct Abilities {
    CWideString supported, unsupported;
};

// Puts each ability into one of the two lists, in table order. With adBookmark | adUpdate, the
// host functions DModifie, DPositionCourante, DAvance, DLitPremier, DLitSuivant and DRecherche are
// supported; DAjoute, DSupprime, DRecule and DLitPrecedent are not.
Abilities Split(std::span<const Ability> abilities, uint32_t mask) {
    // Without this case the entries that require 0 would count as supported even by a cursor that
    // reports no capability.
    if (mask == 0) return {.unsupported = u"All"};
    Abilities split;
    // The test must be for all required bits, not for a non-zero overlap: adAddNew, adDelete and
    // adUpdate share a bit in ADO, so a cursor with adUpdate alone would otherwise seem able to
    // add and delete.
    for (const auto& [name, capabilities] : abilities) {
        ((mask & capabilities) == capabilities ? split.supported : split.unsupported) += name;
    }
    return split;
}

Abilities SplitCapabilities(uint32_t mask) { return Split(kCursorOptions, mask); }
Abilities SplitHostFunctions(uint32_t mask) { return Split(kHostFunctions, mask); }

CWideString FormatRecordsetEntry(int number, const CCursorSettings& entry) {
    const Abilities options = SplitCapabilities(entry.capabilities);
    const Abilities functions = SplitHostFunctions(entry.capabilities);
    return ConstructFormattedString(
        u"\r\n[Recordset %d]\r\nSettings = <%s>\r\n"
        u"CapacitiesSupported = <%s>\r\nCapacitiesNotsupported = <%s>\r\n"
        u"DFFunctionsSupported = <%s>\r\nDFFunctionsNotsupported = <%s>\r\n\r\n",
        number, FormatCursorSettings(entry), options.supported, options.unsupported, functions.supported,
        functions.unsupported);
}

// Shows the mask as a number and as names run together in the order of kNames: Boolean with
// Decimal, the preset for SQL Server, gives BOOLDECIMAL. An empty mask leaves the second brackets
// empty.
CWideString FormatParameterTypeMask(LiteralFamilies mask) {
    static constexpr std::pair<LiteralFamily, std::u16string_view> kNames[] = {
        {LiteralFamily::Integer, u"INTEGER"}, {LiteralFamily::Real, u"FLOAT"},   {LiteralFamily::Text, u"CHAR"},
        {LiteralFamily::DateTime, u"DATE"},   {LiteralFamily::Boolean, u"BOOL"}, {LiteralFamily::Decimal, u"DECIMAL"},
    };
    CWideString names;
    for (const auto& [family, name] : kNames) {
        if (mask.has(family)) names += name;
    }
    return ConstructFormattedString(u"<%d> = <%s>", mask.bits(), names);
}

// ConfigureAdoConnectionObject sets no Mode for 0 or for a value outside this list.
std::u16string_view AccessModeName(int32_t mode) {
    switch (mode) {
        case 0: return u"Undefined";
        case kAccessReadOnly: return u"Read";
        case kAccessReadWrite: return u"Read/Write";
        default: return u"Internal Error : Undefined";
    }
}

/// The database shows in the extended information, never as the initial catalog.
CWideString FormatDescription(const AdoConnectionDescription& description) {
    // An absent and an empty password look alike in the report; for any other a fixed text stands,
    // which gives away neither characters nor length.
    const bool hasPassword = description.password && !description.password->empty();
    return ConstructFormattedString(
        u"[Connection parameters]\r\nDataSource = <%s>\r\nInitial Catalog = <>\r\nProvider = <%s>\r\n"
        u"User = <%s>\r\nPassword = <%s>\r\nExtended Info = <%s>\r\nAccess = <%s>\r\n\r\n"
        u"[Connection settings]\r\nConnectionTimeout = <%d>\r\nCommandTimeout = <%d>\r\n\r\n",
        MaskPasswords(description.dataSource), MaskPasswords(description.provider), description.user.value_or(u""),
        hasPassword ? u",###" : u"", MaskPasswords(description.extendedInfo), AccessModeName(description.accessMode),
        description.connectionTimeout, description.commandTimeout);
}

}  // namespace

void CAdoConnection::DumpConnectionParameters(CWideString& text, bool withParameters) const {
    text += u"\r\n";
    if (withParameters) text += FormatDescription(description_);
    // The checked mask holds what AddLiteralParameterTypes has recorded, the other one also the
    // presets of the database kind. A fresh SQL Server connection thus shows nothing as checked,
    // but BOOLDECIMAL as needing conversion.
    text += ConstructFormattedString(
        u"[Data format]\r\nQuery Parameter Checked = %s\r\nQuery Parameter Needing conversion = %s\r\n"
        u"DecimalSeparator = <Undefined>\r\nDateFormat = <Undefined>\r\n\r\n[Cursor settings Match]\r\n",
        FormatParameterTypeMask(checkedTypes_), FormatParameterTypeMask(literalTypes_));
    for (const CCursorSettings& settings : cursorSettings_) text += FormatCursorSettings(settings) + u"\r\n";
    int number = 0;
    // Entries whose capabilities are unknown are skipped without using up a number, so the printed
    // ones count 1, 2, 3 without gaps.
    for (const CCursorSettings& entry : capabilities_.entries()) {
        if (entry.capabilities != kCapabilitiesUnknown) text += FormatRecordsetEntry(++number, entry);
    }
}

// Leaves the description out, so the error gains the learned settings but not the user name or the
// extended information.
void CAdoConnection::AddConnectionInfoToError(CXError& error) const {
    CWideString text;
    DumpConnectionParameters(text, /*withParameters=*/false);
    error.AddInfo(text);
}

void AddConnectionInfoToErrorIfAny(CXError& error, const CAdoConnection* connection) {
    if (connection) connection->AddConnectionInfoToError(error);
}

}  // namespace korvan
