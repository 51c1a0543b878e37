#include "file_ops.h"

namespace quorvel::runner {

bool openWithChooser(const std::string&, QWidget*) {
    return false;
}

std::string friendlyAppNameFor(const std::string&) {
    return {};
}

}  // namespace quorvel::runner
