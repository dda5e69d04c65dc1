// Two small tables for the scenarios about host queries.
#pragma once

#include "scenarios/scenario.h"

namespace korvan::test {

class Sales : public Scenario {
protected:
    Sales();

    CHostTable Run(const std::string& sql, const QueryParameters& parameters = {}, QueryOptions options = {}) {
        return {connection, analyser.Query(FromUtf8(sql), parameters, options)};
    }

    Ref<ITableDesc> customer;
    Ref<ITableDesc> sale;
    /// The customer table under other names, without some of its columns and with the rest in another order.
    Ref<ITableDesc> client;
    CQueryAnalyser analyser{{customer, sale, client}};
};

/// The lines of a query's rows in its own order.
Lines BrowseInQueryOrder(CHostTable& table);
const char16_t* DefaultKeyOf(CHostTable& table);

}  // namespace korvan::test
