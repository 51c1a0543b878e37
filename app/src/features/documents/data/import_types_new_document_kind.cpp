#include "features/documents/data/import_types_new_document_kind.h"

#include "core/file_types/file_types.h"

namespace quorvel::documents {

std::vector<NewDocumentKind> NewDocumentKind::values() {
    std::vector<NewDocumentKind> kinds;
    for (const file_types::FileTypeSpec* spec : file_types::FileTypes::creatable()) {
        kinds.emplace_back(*spec);
    }
    return kinds;
}

}  // namespace quorvel::documents
