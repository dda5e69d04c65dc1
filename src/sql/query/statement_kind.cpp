/*
 * Maps a query's mode to its statement kind; both SELECT modes share one, and modes without a case
 * become SK_OTHER.
 */
#include "sql/query/statement_kind.h"

namespace korvan {

eStatementKind nStatementKindOfMode(QueryMode mode) {
    switch (mode) {
        case QueryMode::Select:
        case QueryMode::SelectDistinct: return SK_SELECT;
        case QueryMode::Update: return SK_UPDATE;
        case QueryMode::Insert: return SK_INSERT;
        case QueryMode::Delete: return SK_DELETE;
        default: return SK_OTHER;
    }
}

}  // namespace korvan
