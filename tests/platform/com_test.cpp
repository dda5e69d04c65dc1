/*
 * Runs class registration, smart pointers and error information against one object that is a
 * member of the fixture. CSample counts its references but never frees itself, so the fixture can
 * check at the end that nothing still holds it. The fixture initializes COM before a test body and
 * uninitializes it afterwards, and ErrorOfCall turns a failing call into the error that it throws.
 */
#include "platform/com.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/automation.h"

namespace korvan {
namespace {

constexpr CLSID kClass{0x6B760001, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

/// Its own factory. It gives error information for IDispatch only.
class CSample final : public IClassFactory, public ISupportErrorInfo {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = nullptr;
        // The two bases are separate subobjects, so the pointer must be cast to the one asked for.
        // IUnknown goes through IClassFactory, which gives the object a single identity.
        if (iid == IID_IUnknown || iid == IID_IClassFactory) *object = static_cast<IClassFactory*>(this);
        if (iid == IID_ISupportErrorInfo) *object = static_cast<ISupportErrorInfo*>(this);
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override { return QueryInterface(iid, object); }
    HRESULT LockServer(BOOL) override { return S_OK; }
    // S_FALSE is a success code but means no here, so callers have to compare with S_OK.
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override { return iid == IID_IDispatch ? S_OK : S_FALSE; }

    ULONG references = 0;
};

class Com : public testing::Test {
protected:
    Com() { EXPECT_EQ(CoInitialize(nullptr), S_OK); }
    ~Com() override {
        CoUninitialize();
        // The body of the destructor runs before the members are destroyed, so the count is still
        // there to read.
        EXPECT_EQ(sample_.references, 0u);
    }

    // The error information is set first, as a failing method would do. An empty error comes back
    // if CheckCom does not throw.
    _com_error ErrorOfCall(REFIID iid) {
        SetErrorInfo(0, pMakeErrorInfo({.description = u"broken"}).get());
        try {
            CheckCom(E_FAIL, unknown_, iid);
        } catch (const _com_error& error) {
            return error;
        }
        return _com_error();
    }

    CSample sample_;
    // CSample inherits IUnknown twice, so the cast has to name one of the paths.
    IUnknown* unknown_ = static_cast<IClassFactory*>(&sample_);
};

TEST_F(Com, CreatesObjectsOfARegisteredClassOnly) {
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(kClass, unknown_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    ComPtr<ISupportErrorInfo> object;
    EXPECT_EQ(object.CreateInstance(kClass), S_OK);
    // The factory hands out itself, so the new object is the sample.
    EXPECT_EQ(object.get(), &sample_);
    ComPtr<IDispatch> missing;
    EXPECT_EQ(missing.CreateInstance(kClass), E_NOINTERFACE);
    EXPECT_THROW(missing->AddRef(), _com_error);

    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(object.CreateInstance(kClass), REGDB_E_CLASSNOTREG);
    // A failed creation also lets go of the object held before.
    EXPECT_FALSE(object);
}

TEST_F(Com, AFailureTakesTheThreadsErrorInformationWhenTheObjectGivesAny) {
    const _com_error described = ErrorOfCall(IID_IDispatch);
    EXPECT_EQ(described.Error(), E_FAIL);
    ASSERT_NE(described.ErrorInfo(), nullptr);
    CBstr description;
    described.ErrorInfo()->GetDescription(description.pReceive());
    EXPECT_EQ(description.view(), u"broken");
    ComPtr<IErrorInfo> left;
    EXPECT_EQ(GetErrorInfo(0, left.pReceive()), S_FALSE);

    EXPECT_EQ(ErrorOfCall(IID_IClassFactory).ErrorInfo(), nullptr);
    // Error information belongs to a thread. The refused interface left it in place, so another
    // thread finds none and this one can still fetch it.
    std::thread([&] { EXPECT_EQ(GetErrorInfo(0, left.pReceive()), S_FALSE); }).join();
    EXPECT_EQ(GetErrorInfo(0, left.pReceive()), S_OK);
}

TEST_F(Com, AVariantHoldsAReference) {
    VARIANT borrowed{};
    borrowed.vt = VT_UNKNOWN;
    // No reference is taken here, so the count of 1 comes from the copy alone.
    borrowed.punkVal = unknown_;
    const CVariant copy(borrowed);
    EXPECT_EQ(sample_.references, 1u);
}

}  // namespace
}  // namespace korvan
