#include "shared/services/safe_firebase_auth.h"

#include <gtest/gtest.h>

#include <memory>

#include "cloud/fake_auth_port.h"

namespace quorvel {
namespace {

class SafeFirebaseAuthTest : public ::testing::Test {
protected:
    void SetUp() override { SafeFirebaseAuth::attach(auth_); }
    void TearDown() override { SafeFirebaseAuth::detach(); }

    std::shared_ptr<cloud::FakeAuthPort> auth_ = std::make_shared<cloud::FakeAuthPort>();
};

struct Expected {
    bool appAvailable;
    bool signedIn;
    bool member;
};

void expectAnswers(const char* name, const Expected& expected) {
    EXPECT_EQ(SafeFirebaseAuth::appAvailable(), expected.appAvailable) << name;
    EXPECT_EQ(SafeFirebaseAuth::currentUser().has_value(), expected.signedIn) << name;
    EXPECT_EQ(SafeFirebaseAuth::isSignedIn(), expected.signedIn) << name;
    EXPECT_EQ(SafeFirebaseAuth::isMember(), expected.member) << name;
}

TEST_F(SafeFirebaseAuthTest, AnswersNobodyUntilTheBackendIsUp) {
    SafeFirebaseAuth::detach();
    expectAnswers("nothing attached", {false, false, false});
    SafeFirebaseAuth::attach(auth_);
    auth_->signIn({"u1", "a@example.com", "Ada", false});
    expectAnswers("attached, no initialised app", {false, false, false});
    auth_->setAppInitialized(true);
    expectAnswers("app up", {true, true, true});
}

TEST_F(SafeFirebaseAuthTest, MembersGuestsAndSignedOut) {
    auth_->setAppInitialized(true);
    expectAnswers("signed out", {true, false, false});
    const cloud::AuthUser member{"u1", "a@example.com", "Ada", false};
    auth_->signIn(member);
    expectAnswers("member", {true, true, true});
    EXPECT_EQ(SafeFirebaseAuth::currentUser(), member);
    auth_->signIn({"g1", std::nullopt, std::nullopt, true});
    expectAnswers("guest", {true, true, false});
}

TEST_F(SafeFirebaseAuthTest, BackendFailuresAreSwallowed) {
    auth_->setAppInitialized(true);
    auth_->signIn({"u1", std::nullopt, std::nullopt, false});
    auth_->setFailing(true);
    expectAnswers("failing backend", {false, false, false});
    auth_->setFailing(false);
    expectAnswers("recovered", {true, true, true});
}

}  // namespace
}  // namespace quorvel
