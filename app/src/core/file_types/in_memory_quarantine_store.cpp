#include "core/file_types/in_memory_quarantine_store.h"

#include <stdexcept>
#include <utility>

namespace quorvel::file_types {

Future<std::string> InMemoryQuarantineStore::add(const cloud::CollectionReference& collection,
                                                 QuarantineRecord record) {
    Promise<std::string> promise(scheduler_);
    if (refusing_) {
        promise.setException(std::make_exception_ptr(std::runtime_error("permission-denied")));
        return promise.future();
    }
    std::string id = "q-" + std::to_string(records_.size() + 1);
    records_.push_back(Stored{collection.path(), id, std::move(record)});
    promise.setValue(std::move(id));
    return promise.future();
}

}  // namespace quorvel::file_types
