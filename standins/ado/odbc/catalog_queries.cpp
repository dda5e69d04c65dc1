#include "standins/ado/odbc/catalog_queries.h"

namespace korvan::adostandin {
namespace {

constexpr CatalogQueries kSqlite{
    .tables = R"(
        SELECT name, CASE WHEN type = 'view' THEN 'VIEW' WHEN name GLOB 'sqlite_*' THEN 'SYSTEM TABLE' ELSE 'TABLE' END
        FROM sqlite_master WHERE type IN ('table', 'view') ORDER BY name)",
    // A primary key that is the row id has no index.
    .indexes = R"(
        WITH t(name) AS (SELECT ?)
        SELECT 'PRIMARY', c.name, 1, 1, c.pk FROM t, pragma_table_info(t.name) c WHERE c.pk > 0
        UNION ALL
        SELECT i.name, c.name, i."unique", 0, c.seqno FROM t, pragma_index_list(t.name) i, pragma_index_info(i.name) c
        WHERE i.origin <> 'pk' AND NOT i.partial AND NOT EXISTS (SELECT 1 FROM pragma_index_info(i.name) WHERE cid < 0)
        ORDER BY 4 DESC, 1, 5)",
    .foreignKeys = R"(
        WITH t(name) AS (SELECT ?)
        SELECT 'FK_' || t.name || '_' || k.id, k."from", k."table",
            COALESCE(k."to", (SELECT name FROM pragma_table_info(k."table") WHERE pk = k.seq + 1)),
            k.on_update, k.on_delete
        FROM t, pragma_foreign_key_list(t.name) k ORDER BY k.id, k.seq)",
    .nameTaken = "SELECT 1 FROM sqlite_master WHERE name = ? COLLATE NOCASE",
};

constexpr CatalogQueries kMariaDb{
    .tables = R"(
        SELECT TABLE_NAME, IF(TABLE_TYPE = 'VIEW', 'VIEW', 'TABLE') FROM information_schema.TABLES
        WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE <> 'SEQUENCE' ORDER BY BINARY TABLE_NAME)",
    .indexes = R"(
        SELECT INDEX_NAME, COLUMN_NAME, NON_UNIQUE = 0, INDEX_NAME = 'PRIMARY' FROM information_schema.STATISTICS
        WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? ORDER BY 4 DESC, 1, SEQ_IN_INDEX)",
    .foreignKeys = R"(
        SELECT k.CONSTRAINT_NAME, c.COLUMN_NAME, k.REFERENCED_TABLE_NAME, c.REFERENCED_COLUMN_NAME,
            k.UPDATE_RULE, k.DELETE_RULE
        FROM information_schema.KEY_COLUMN_USAGE c
        JOIN information_schema.REFERENTIAL_CONSTRAINTS k ON k.CONSTRAINT_NAME = c.CONSTRAINT_NAME
        WHERE k.CONSTRAINT_SCHEMA = DATABASE() AND c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME = ?
            AND c.REFERENCED_COLUMN_NAME IS NOT NULL
        ORDER BY 1, c.ORDINAL_POSITION)",
};

constexpr CatalogQueries kPostgreSql{
    .tables = R"(
        SELECT relname, CASE WHEN relkind IN ('v', 'm') THEN 'VIEW'
            WHEN relnamespace = 'pg_catalog'::regnamespace THEN 'SYSTEM TABLE' ELSE 'TABLE' END
        FROM pg_class
        WHERE pg_table_is_visible(oid)
            AND (relkind IN ('r', 'p', 'f') OR relkind IN ('v', 'm') AND relnamespace <> 'pg_catalog'::regnamespace)
        ORDER BY relname)",
    .indexes = R"(
        SELECT c.relname, a.attname, i.indisunique::int, i.indisprimary::int
        FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid
        CROSS JOIN unnest(i.indkey::int2[]) WITH ORDINALITY k(number, place)
        JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.number
        WHERE i.indrelid = to_regclass(quote_ident(?)) AND k.place <= i.indnkeyatts
            AND i.indisvalid AND i.indpred IS NULL AND i.indexprs IS NULL
        ORDER BY 4 DESC, 1, k.place)",
    .foreignKeys = R"(
        WITH rule(code, name) AS (VALUES ('c', 'CASCADE'), ('n', 'SET NULL'), ('d', 'SET DEFAULT'))
        SELECT k.conname, a.attname, r.relname, b.attname,
            (SELECT name FROM rule WHERE code = k.confupdtype::text),
            (SELECT name FROM rule WHERE code = k.confdeltype::text)
        FROM pg_constraint k JOIN pg_class r ON r.oid = k.confrelid
        CROSS JOIN unnest(k.conkey, k.confkey) WITH ORDINALITY c(own, related, place)
        JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = c.own
        JOIN pg_attribute b ON b.attrelid = k.confrelid AND b.attnum = c.related
        WHERE k.contype = 'f' AND k.conrelid = to_regclass(quote_ident(?))
        ORDER BY 1, c.place)",
    .owner = "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass(quote_ident(?))",
    .nameTaken = "SELECT 1 FROM pg_class WHERE relname = CAST(? AS text)::name",
};

}  // namespace

const CatalogQueries& CatalogQueriesOf(Product product) {
    return product == Product::Sqlite ? kSqlite : product == Product::MariaDb ? kMariaDb : kPostgreSql;
}

}  // namespace korvan::adostandin
