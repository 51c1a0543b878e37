#include "features/documents/data/collaborator_access_result.h"

#include <stdexcept>

namespace quorvel::documents {

std::string CollaboratorAccessUnavailable::causeText() const {
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& cause) {
        return cause.what();
    } catch (...) {
        return {};
    }
}

}  // namespace quorvel::documents
