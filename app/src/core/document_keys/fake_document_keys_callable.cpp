#include "core/document_keys/fake_document_keys_callable.h"

#include <utility>

namespace quorvel {

FakeDocumentKeysCallable::FakeDocumentKeysCallable(Scheduler& scheduler) : scheduler_(scheduler) {}

void FakeDocumentKeysCallable::setAnswer(nlohmann::json answer) { answer_ = std::move(answer); }

void FakeDocumentKeysCallable::setFailure(std::exception_ptr failure) { failure_ = std::move(failure); }

void FakeDocumentKeysCallable::setHolding(bool holding) { holding_ = holding; }

std::size_t FakeDocumentKeysCallable::answerHeld() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& promise : held) {
        promise->setValue(answer_);
    }
    return held.size();
}

std::size_t FakeDocumentKeysCallable::failHeld(std::exception_ptr failure) {
    auto held = std::move(held_);
    held_.clear();
    for (auto& promise : held) {
        promise->setException(failure);
    }
    return held.size();
}

bool FakeDocumentKeysCallable::answerNext() {
    if (held_.empty()) {
        return false;
    }
    auto promise = std::move(held_.front());
    held_.erase(held_.begin());
    promise->setValue(answer_);
    return true;
}

Future<nlohmann::json> FakeDocumentKeysCallable::getDocumentKeys() {
    ++calls_;
    auto promise = std::make_unique<Promise<nlohmann::json>>(scheduler_);
    Future<nlohmann::json> result = promise->future();
    if (holding_) {
        held_.push_back(std::move(promise));
    } else if (failure_) {
        promise->setException(failure_);
    } else {
        promise->setValue(answer_);
    }
    return result;
}

}  // namespace quorvel
