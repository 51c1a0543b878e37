#include "shared/shell/first_document_finished.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "core/preferences/fake_preferences_store.h"

namespace quorvel::shell {
namespace {

struct SentEvent {
    std::string name;
    ActivationTelemetry::Parameters parameters;
};

class FirstDocumentFinishedTest : public ::testing::Test {
protected:
    ActivationTelemetry telemetry() {
        return ActivationTelemetry(scheduler_, store_, [this](const std::string& name, const auto& parameters) {
            sent_.push_back({name, parameters});
            if (sendFails_) {
                throw std::runtime_error("send failed");
            }
            Promise<void> promise(scheduler_);
            promise.setValue();
            return promise.future();
        });
    }

    bool record(ActivationTelemetry& t, SessionUser user) {
        auto result = t.recordFirstDocumentFinished(std::move(user));
        scheduler_.runUntilIdle();
        EXPECT_TRUE(result.isReady());
        return result.value();
    }

    ManualScheduler scheduler_;
    FakePreferencesStore store_{scheduler_};
    std::vector<SentEvent> sent_;
    bool sendFails_ = false;
};

TEST_F(FirstDocumentFinishedTest, KeyIsPrefixPlusUserId) {
    EXPECT_EQ(firstDocumentFinishedKey("u1"), "first_document_finished_u1");
}

TEST_F(FirstDocumentFinishedTest, FirstSaveSendsOnceThenNeverAgain) {
    auto t = telemetry();
    EXPECT_TRUE(record(t, {false, "u1"}));
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].name, "first_document_finished");
    EXPECT_EQ(sent_[0].parameters, (ActivationTelemetry::Parameters{{"guest", "no"}}));
    EXPECT_EQ(store_.backing().values().at("first_document_finished_u1"), PreferenceValue(true));

    EXPECT_FALSE(record(t, {false, "u1"}));
    EXPECT_EQ(sent_.size(), 1u);

    EXPECT_TRUE(record(t, {true, "guest-7"}));
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(sent_[1].parameters.at("guest"), "yes");
}

TEST_F(FirstDocumentFinishedTest, NothingIsRecordedAndErrorsGiveFalse) {
    struct Row {
        const char* name;
        FakeBehaviour get;
        FakeBehaviour set;
        bool sendFails;
        bool flagStored;
    };
    const Row rows[] = {
        {"read fails", FakeBehaviour::Fail, FakeBehaviour::Succeed, false, false},
        {"write fails", FakeBehaviour::Succeed, FakeBehaviour::Fail, false, false},
        {"send fails after the flag", FakeBehaviour::Succeed, FakeBehaviour::Succeed, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ManualScheduler scheduler;
        FakePreferencesStore store(scheduler);
        store.setBehaviour(PreferencesOperation::Get, row.get);
        store.setBehaviour(PreferencesOperation::Set, row.set);
        int sends = 0;
        ActivationTelemetry t(scheduler, store, [&](const std::string&, const auto&) -> Future<void> {
            ++sends;
            if (row.sendFails) {
                throw std::runtime_error("send failed");
            }
            Promise<void> promise(scheduler);
            promise.setValue();
            return promise.future();
        });
        auto result = t.recordFirstDocumentFinished({false, "u1"});
        scheduler.runUntilIdle();
        ASSERT_TRUE(result.isReady());
        EXPECT_FALSE(result.value());
        EXPECT_EQ(store.backing().values().count("first_document_finished_u1"), row.flagStored ? 1u : 0u);
        EXPECT_EQ(sends, row.sendFails ? 1 : 0);
    }
}

TEST_F(FirstDocumentFinishedTest, EmptyUserIdRecordsNothing) {
    auto t = telemetry();
    EXPECT_FALSE(record(t, {false, ""}));
    EXPECT_TRUE(sent_.empty());
    EXPECT_EQ(store_.callCount(PreferencesOperation::Get), 0u);
}

TEST_F(FirstDocumentFinishedTest, HostRecordsForTheCurrentUserWhileAlive) {
    auto t = telemetry();
    DocumentFinishedSignal signal;
    std::optional<SessionUser> current;
    {
        FirstDocumentFinishedHost host(signal, [&] { return current; }, t);
        signal.reportDocumentFinished();  // no user known
        scheduler_.runUntilIdle();
        EXPECT_TRUE(sent_.empty());

        current = SessionUser{false, "u9"};
        signal.reportDocumentFinished();
        scheduler_.runUntilIdle();
        EXPECT_EQ(sent_.size(), 1u);
        signal.reportDocumentFinished();
        scheduler_.runUntilIdle();
        EXPECT_EQ(sent_.size(), 1u);
    }
    current = SessionUser{false, "other"};
    signal.reportDocumentFinished();
    scheduler_.runUntilIdle();
    EXPECT_EQ(sent_.size(), 1u);
    EXPECT_EQ(signal.count(), 4u);
}

}  // namespace
}  // namespace quorvel::shell
