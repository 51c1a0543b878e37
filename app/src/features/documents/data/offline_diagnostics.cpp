#include "features/documents/data/offline_diagnostics.h"

namespace quorvel::documents {

std::string offlineErrorText(const std::exception_ptr& error) {
    if (!error) {
        return "unknown error";
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace quorvel::documents
