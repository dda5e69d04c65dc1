// The form of the catalogue's answers: lines of fields, handed to the host as one text.
#pragma once

#include <initializer_list>
#include <string_view>

#include "foundation/text/wide_string.h"
#include "korvan/catalogue_options.h"

namespace korvan {

class CErrorState;
class CTypedValue;

inline constexpr std::u16string_view kFieldSeparator = u"\t";
inline constexpr std::u16string_view kLineSeparator = u"\r\n";

/// What a foreign key does to its rows when the referenced row changes or goes, as the host numbers it.
enum class IntegrityRule { NoAction = 2020, Restrict = 2021, Cascade = 2022, SetNull = 2023 };

/// Column lists are names joined by commas, or the name of a composite key.
struct ForeignKey {
    CWideString name;
    CWideString table, columns;
    CWideString referencedTable, referencedColumns;
    IntegrityRule onUpdate = IntegrityRule::Restrict;
    IntegrityRule onDelete = IntegrityRule::Restrict;
};

/// Appends the fields as a new line.
void AppendCatalogueLine(CWideString& lines, std::initializer_list<std::u16string_view> fields);

/// Appends the line of a table, view or other object. The owner may be empty; PUBLIC qualifies no name.
void QualifyOwnerName(CWideString& lines, std::u16string_view owner, std::u16string_view name, std::u16string_view type,
                      CatalogueOptions options);

/// Appends the line of a foreign key; only a detailed one has the rules.
void AppendForeignKeyLine(CWideString& lines, const ForeignKey& key, CatalogueOptions options);

/// Makes `answer` an HT_STRING with the lines.
bool bAnswerLines(CTypedValue& answer, std::u16string_view lines, CErrorState* error);

/// The same, sorted when the options ask for it.
bool bAnswerObjectLines(CTypedValue& answer, std::u16string_view lines, CatalogueOptions options, CErrorState* error);

}  // namespace korvan
