// A fixture for tests of the OLE DB classes: a driver object, and ADO's classes over scripted providers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "foundation/errors/error_state.h"
#include "oledb/connection/connection_oledb.h"
#include "oledb/driver_oledb.h"
#include "standins/ado/ado_classes.h"
#include "standins/ado/backend/text.h"
#include "standins/ado/scripted/scripted_provider.h"
#include "standins/runtime/connection_description.h"
#include "support/runtime_test.h"

namespace korvan {

using adostandin::CScriptedProvider;
using adostandin::ScriptedFailure;
using adostandin::ToUtf8;
using Texts = std::vector<std::string>;

// Success carries the searched text too, so a failing EXPECT_FALSE(Holds(...)) also shows what was
// found.
inline testing::AssertionResult Holds(std::u16string_view text, std::u16string_view part) {
    if (text.find(part) != text.npos) return testing::AssertionSuccess() << ToUtf8(text);
    return testing::AssertionFailure() << '"' << ToUtf8(part) << "\" is not in\n" << ToUtf8(text);
}

class OledbTest : public RuntimeTest {
protected:
    OledbTest() {
        // The fixture holds a reference of its own until its destructor, so the driver survives
        // when connections and tables release theirs. Members of a derived fixture are destroyed
        // before that destructor runs.
        driver->AddRef();
        gDriver = driver;
    }
    ~OledbTest() override { driver->nRelease(); }

    /// Not open yet. It must go before its provider does.
    static Ref<CConnectionOledb> pConnection(runtime::ConnectionDefinition definition) {
        return MakeRef<CConnectionOledb>(u"key", *runtime::pDescribeConnection(std::move(definition)));
    }

    Ref<CConnectionOledb> pOpenConnection(std::u16string provider) {
        auto connection = pConnection({.name = u"Sales", .provider = std::move(provider), .dataSource = u"sales"});
        // A failed open is reported but does not stop the test, and the connection is returned in
        // either case.
        EXPECT_TRUE(connection->bOpen(&error)) << ToUtf8(error.pGetFullText());
        return connection;
    }

    // This member is set up before the driver and before the members of derived fixtures, and it
    // is destroyed after them.
    adostandin::CAdoClasses classes;
    CDriverOledb* const driver = new CDriverOledb;
    CErrorState error;
};

}  // namespace korvan
