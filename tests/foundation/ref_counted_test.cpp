/*
 * Checks, for both roots of counted objects, when an object is deleted, through a class that sets
 * a flag in its destructor.
 */
#include "foundation/ref_counted.h"

#include <gtest/gtest.h>

namespace korvan {
namespace {

template <class Root>
class Watched : public Root {
public:
    explicit Watched(bool& deleted) : deleted_(deleted) {}
    ~Watched() override { deleted_ = true; }

private:
    bool& deleted_;
};

template <class Root>
class Roots : public testing::Test {};
using RootTypes = testing::Types<CKVUnknown, CRefCounted>;
TYPED_TEST_SUITE(Roots, RootTypes);

TYPED_TEST(Roots, TheLastOwnerDeletes) {
    bool deleted = false;
    auto first = MakeRef<Watched<TypeParam>>(deleted);
    Ref<TypeParam> second = first;
    EXPECT_EQ(second->nGetRefCount(), 2u);

    first = nullptr;
    // Here the count is 1: the new reference has to be taken before the old one is dropped.
    second = second.get();
    EXPECT_FALSE(deleted);
    second = nullptr;
    EXPECT_TRUE(deleted);
}

TEST(RefCounted, AStaticOrUnownedObjectSurvivesItsRelease) {
    bool deleted = false;
    // Lives on the stack with a count of 0, so the release must neither count below 0 nor delete
    // it.
    Watched<CRefCounted> object(deleted);
    ReleaseObject(&object);
    EXPECT_EQ(object.nGetRefCount(), 0u);

    object.SetStatic(true);
    AddRefObject(&object);
    ReleaseObject(&object);
    EXPECT_FALSE(deleted);
}

}  // namespace
}  // namespace korvan
