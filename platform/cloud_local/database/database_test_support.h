#pragma once

// Shared pieces of the database tests: rules given as a function, an owner-only rule set,
// stream recorders and failure codes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/backend_failure.h"
#include "cloud_local/core/test_folder.h"
#include "cloud_local/rules/security_rules.h"
#include "core/async/future.h"
#include "core/async/stream.h"
#include "core/async/subscription.h"

namespace quorvel::cloud_local::testing {

inline const WallClock::TimePoint kTestTime{std::chrono::seconds{1'772'357'400}};

class FunctionRules final : public SecurityRules {
public:
    using Check = std::function<bool(const AccessRequest&, RuleDocuments&)>;
    explicit FunctionRules(Check check) : check_(std::move(check)) {}
    bool allows(const AccessRequest& request, RuleDocuments& documents) const override {
        return check_(request, documents);
    }

private:
    Check check_;
};

inline std::string fieldText(const cloud::CloudMap* data, const std::string& name) {
    if (data == nullptr) {
        return {};
    }
    const auto found = data->find(name);
    if (found == data->end() || found->second.tryAs<std::string>() == nullptr) {
        return {};
    }
    return found->second.as<std::string>();
}

// Each document belongs to the user its "userId" names: only that user reads, writes or
// deletes it; requests without auth are refused.
inline bool ownerOnly(const AccessRequest& request, RuleDocuments&) {
    if (!request.auth) {
        return false;
    }
    const std::string& uid = request.auth->uid;
    switch (request.kind) {
    case AccessKind::get:
    case AccessKind::list:
        return fieldText(request.existing, "userId") == uid;
    case AccessKind::create:
        return fieldText(request.incoming, "userId") == uid;
    case AccessKind::update:
        return fieldText(request.existing, "userId") == uid && fieldText(request.incoming, "userId") == uid;
    case AccessKind::remove:
        return request.existing == nullptr || fieldText(request.existing, "userId") == uid;
    }
    return false;
}

inline RequestAuth userAuth(const std::string& uid) { return RequestAuth{uid, uid + "@example.com", true, "password"}; }

// The code of a DatabaseFailure; "" for success or another kind of failure.
inline std::string failureCode(const std::exception_ptr& error) {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.code();
    } catch (...) {
        return "(not a DatabaseFailure)";
    }
}

template <class F>
std::string codeOfCall(F&& call) {
    try {
        call();
    } catch (...) {
        return failureCode(std::current_exception());
    }
    return {};
}

inline std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const cloud::DatabaseFailure& failure) {
        return failure.message().value_or("");
    } catch (const std::exception& other) {
        return other.what();
    }
}

// Everything a stream delivered.
template <class T>
struct Recorder {
    std::vector<T> events;
    std::vector<std::exception_ptr> errors;
    bool done = false;
    Subscription subscription;

    explicit Recorder(const Stream<T>& stream) {
        subscription = stream.listen([this](const T& event) { events.push_back(event); },
                                     [this](std::exception_ptr error) { errors.push_back(std::move(error)); },
                                     [this] { done = true; });
    }
    const T& last() const { return events.back(); }
};


}  // namespace quorvel::cloud_local::testing
