#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/scheduler.h"
#include "core/document_keys/document_keys_callable.h"

namespace quorvel {

// Test double of the "getDocumentKeys" function: answers a set map at once, fails with a set
// error, or holds every call until the test answers it, and counts the calls.
class FakeDocumentKeysCallable final : public DocumentKeysCallable {
public:
    explicit FakeDocumentKeysCallable(Scheduler& scheduler);

    // The map later calls answer with (by default an empty map).
    void setAnswer(nlohmann::json answer);
    // Later calls fail with `failure`; nullptr answers again.
    void setFailure(std::exception_ptr failure);
    // While holding, calls wait for answerHeld or failHeld.
    void setHolding(bool holding);
    // Completes every held call, oldest first, with the current answer; returns how many.
    std::size_t answerHeld();
    std::size_t failHeld(std::exception_ptr failure);
    // Completes only the oldest held call with the current answer; false when none is held.
    bool answerNext();
    std::size_t heldCount() const noexcept { return held_.size(); }

    std::size_t callCount() const noexcept { return calls_; }

    Future<nlohmann::json> getDocumentKeys() override;

private:
    Scheduler& scheduler_;
    nlohmann::json answer_ = nlohmann::json::object();
    std::exception_ptr failure_;
    bool holding_ = false;
    std::size_t calls_ = 0;
    std::vector<std::unique_ptr<Promise<nlohmann::json>>> held_;
};

}  // namespace quorvel
