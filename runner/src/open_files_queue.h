#pragma once

#include <string>
#include <vector>

namespace quorvel::runner {

// Files forwarded by later starts wait here until the application module first asks for them;
// after that they go to the module at once.
class OpenFilesQueue {
public:
    // The module's first "getPendingFiles": everything queued so far, and from now on deliver.
    std::vector<std::string> takePending();

    // True when the pieces should be sent to the module now; otherwise they were queued.
    bool offer(const std::vector<std::string>& pieces);

    bool delivered() const { return delivered_; }
    const std::vector<std::string>& pending() const { return pending_; }

private:
    std::vector<std::string> pending_;
    bool delivered_ = false;
};

}  // namespace quorvel::runner
