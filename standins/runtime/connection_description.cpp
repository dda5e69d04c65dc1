/*
 * Wraps a ConnectionDefinition in the reference-counted interface that the driver reads. Texts are
 * handed out as pointers into the object's own constant copy, so they last as long as the object
 * does, and an empty one is given as null.
 */
#include "standins/runtime/connection_description.h"

#include <utility>

namespace korvan::runtime {
namespace {

const char16_t* pszOrNull(const std::u16string& text) { return text.empty() ? nullptr : text.c_str(); }

class CConnectionDescription final : public IConnectionDescription, public CKVUnknown {
public:
    // The record's name points into definition_, not into the argument that was moved from.
    explicit CConnectionDescription(ConnectionDefinition definition)
        : definition_(std::move(definition)), record_{.name = pszOrNull(definition_.name)} {}

    int32_t nGetInterfaceVersion() override { return definition_.version; }
    int32_t nGetInterfaceKind() override { return 1; }
    void AddRef() override { CKVUnknown::AddRef(); }
    void Release() override { CKVUnknown::Release(); }
    const char16_t* pszGetUser() override { return pszOrNull(definition_.user); }
    const char16_t* pszGetPassword() override { return pszOrNull(definition_.password); }
    const char16_t* pszGetDataSource() override { return pszOrNull(definition_.dataSource); }
    const char16_t* pszGetLabel() override { return record_.name; }
    int32_t nGetAccessMode() override { return definition_.accessMode; }
    const char16_t* pszGetProvider() override { return pszOrNull(definition_.provider); }
    int32_t nGetConnectionTimeout() override { return definition_.connectionTimeout; }
    int32_t nGetCommandTimeout() override { return definition_.commandTimeout; }
    const char16_t* pszGetExtendedInfo() override { return pszOrNull(definition_.extendedInfo); }
    // A connection without a name has no record at all, rather than a record with a null name.
    const ConnectionRecord* pGetConnectionRecord() override { return record_.name ? &record_ : nullptr; }
    uint32_t nGetCursorOptions() override { return definition_.cursorOptions.bits(); }
    const char16_t* pszGetDatabase() override { return pszOrNull(definition_.database); }
    int64_t nGetCacheSize() override { return definition_.cacheSize; }

private:
    // Must stay declared before record_, since members are initialised in this order and record_
    // takes a pointer from it.
    const ConnectionDefinition definition_;
    const ConnectionRecord record_;
};

}  // namespace

Ref<IConnectionDescription> pDescribeConnection(ConnectionDefinition definition) {
    return new CConnectionDescription(std::move(definition));
}

}  // namespace korvan::runtime
