/*
 * Builds the catalogue's answers as text and hands them to a typed value. The append functions put
 * a line separator before a new line rather than after it, so an empty string stands for no lines
 * and nothing trails the last one. The answer functions come last: they assign the finished text,
 * sorted if asked, and report a failure as lack of memory.
 */
#include "sql/catalogue/catalogue_text.h"

#include "foundation/containers/string_list.h"
#include "foundation/errors/raise.h"
#include "korvan/typed_value.h"

namespace korvan {

void AppendCatalogueLine(CWideString& lines, std::initializer_list<std::u16string_view> fields) {
    // Fields b and c appended to the line a give a, CR LF, b, tab, c.
    std::u16string_view separator = lines.empty() ? u"" : kLineSeparator;
    for (const std::u16string_view field : fields) {
        (lines += separator) += field;
        separator = kFieldSeparator;
    }
}

void QualifyOwnerName(CWideString& lines, std::u16string_view owner, std::u16string_view name, std::u16string_view type,
                      CatalogueOptions options) {
    const bool qualified = !owner.empty() && !bEqualsAsciiNoCase(owner, u"PUBLIC");
    const CWideString fullName = qualified ? CWideString(owner) + u'.' + name : CWideString(name);
    if (options.has(CatalogueOption::Detailed)) {
        // The owner keeps its own field here even when it is PUBLIC and so left out of the full
        // name.
        AppendCatalogueLine(lines, {fullName, {}, owner, type});
    } else {
        AppendCatalogueLine(lines, {fullName});
    }
}

void AppendForeignKeyLine(CWideString& lines, const ForeignKey& key, CatalogueOptions options) {
    AppendCatalogueLine(lines,
                        {key.name, key.referencedTable, key.referencedColumns, u"0,N", key.table, key.columns, u"0,1"});
    // Cascade on update and Restrict on delete append 2022 and 2021, each behind a tab.
    if (options.has(CatalogueOption::Detailed))
        lines += ConstructFormattedString(u"\t%d\t%d", static_cast<int>(key.onUpdate), static_cast<int>(key.onDelete));
}

bool bAnswerLines(CTypedValue& answer, std::u16string_view lines, CErrorState* error) {
    return !bValueFailed(answer.nAssignText(lines)) || bFailOutOfMemory(error);
}

bool bAnswerObjectLines(CTypedValue& answer, std::u16string_view lines, CatalogueOptions options, CErrorState* error) {
    if (!options.has(CatalogueOption::Sorted)) return bAnswerLines(answer, lines, error);
    CWideString sorted;
    return bSortLines(sorted, lines) ? bAnswerLines(answer, sorted, error) : bFailOutOfMemory(error);
}

}  // namespace korvan
