#include "open_files_queue.h"

namespace quorvel::runner {

std::vector<std::string> OpenFilesQueue::takePending() {
    std::vector<std::string> files;
    files.swap(pending_);
    delivered_ = true;
    return files;
}

bool OpenFilesQueue::offer(const std::vector<std::string>& pieces) {
    if (delivered_) {
        return true;
    }
    pending_.insert(pending_.end(), pieces.begin(), pieces.end());
    return false;
}

}  // namespace quorvel::runner
