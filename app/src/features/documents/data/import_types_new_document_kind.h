#pragma once

#include <vector>

#include "core/file_types/file_type_spec.h"

namespace quorvel::documents {

// A kind of new document the app can create: one creatable file type of the registry. Only what
// the library's choices need of it; the starter files come with the workspaces.
class NewDocumentKind {
public:
    explicit NewDocumentKind(const file_types::FileTypeSpec& spec) : spec_(&spec) {}

    // One kind per creatable file type, in the registry's creation order. A new list every call.
    static std::vector<NewDocumentKind> values();

    const file_types::FileTypeSpec& spec() const { return *spec_; }

    // Registry entries are unique, so kinds compare by the entry they wrap.
    friend bool operator==(const NewDocumentKind& a, const NewDocumentKind& b) { return a.spec_ == b.spec_; }

private:
    const file_types::FileTypeSpec* spec_;
};

}  // namespace quorvel::documents
