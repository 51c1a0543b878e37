// What every SecureStore promises its callers, checked on each implementation.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/async/manual_scheduler.h"
#include "secure_store/desktop_secure_store.h"
#include "secure_store/in_memory_secure_store.h"
#include "secure_store/secure_store_error.h"
#include "secure_store/test_temp_directory.h"

namespace quorvel::secure_store {
namespace {

struct InMemoryStoreMaker {
    ManualScheduler scheduler;
    InMemorySecureStore store{scheduler};
};

struct DesktopStoreMaker {
    ManualScheduler scheduler;
    testing::TempDirectory temp;
    DesktopSecureStore store{scheduler, temp.path() / "data" / "quorvel"};
};

template <class Maker>
class SecureStoreContractTest : public ::testing::Test {
protected:
    Maker maker_;
    SecureStore& store() { return maker_.store; }
};

using Makers = ::testing::Types<InMemoryStoreMaker, DesktopStoreMaker>;
TYPED_TEST_SUITE(SecureStoreContractTest, Makers);

TYPED_TEST(SecureStoreContractTest, AnAbsentEntryReadsAsNothing) {
    EXPECT_EQ(this->store().read("missing").value(), std::nullopt);
    EXPECT_FALSE(this->store().containsKey("missing").value());
}

TYPED_TEST(SecureStoreContractTest, WrittenValuesReadBackAndReplace) {
    SecureStore& store = this->store();
    store.write("quorvel_doc_key_u1_text", "first").value();
    store.write("other", "").value();
    EXPECT_EQ(store.read("quorvel_doc_key_u1_text").value(), "first");
    EXPECT_EQ(store.read("other").value(), "");
    EXPECT_TRUE(store.containsKey("other").value());

    store.write("quorvel_doc_key_u1_text", std::string("second\0with nul \xC3\xA9", 18)).value();
    EXPECT_EQ(store.read("quorvel_doc_key_u1_text").value(), std::string("second\0with nul \xC3\xA9", 18));
}

TYPED_TEST(SecureStoreContractTest, RemovingDeletesOnlyThatEntryAndAnAbsentOneIsFine) {
    SecureStore& store = this->store();
    store.write("a", "1").value();
    store.write("b", "2").value();
    store.remove("a").value();
    store.remove("never-written").value();
    EXPECT_FALSE(store.containsKey("a").value());
    EXPECT_EQ(store.read("a").value(), std::nullopt);
    EXPECT_EQ(store.read("b").value(), "2");
}

TYPED_TEST(SecureStoreContractTest, AnEmptyEntryNameFailsEveryCall) {
    SecureStore& store = this->store();
    EXPECT_THROW(store.read("").value(), SecureStoreError);
    EXPECT_THROW(store.write("", "v").value(), SecureStoreError);
    EXPECT_THROW(store.remove("").value(), SecureStoreError);
    EXPECT_THROW(store.containsKey("").value(), SecureStoreError);
}

}  // namespace
}  // namespace quorvel::secure_store
