#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel::cloud {

// References into the cloud document database: slash-separated paths that alternate collection
// and document ids ("users/u1/documents/d7"). Values only; reading and writing go through the
// database port.
//
// An id handed to doc() or collection() must be one path segment: non-empty and without "/".
// Ids from outside input are checked with SafeFirestorePath first; the checks here only keep a
// programming error from turning one id into several segments.
class DocumentReference;

class CollectionReference {
public:
    // `path` has an odd number of non-empty segments.
    explicit CollectionReference(std::string path) : path_(std::move(path)) {
        if (segmentCount(path_) % 2 != 1) {
            throw std::invalid_argument("not a collection path: " + path_);
        }
    }

    const std::string& path() const { return path_; }
    std::string_view id() const { return lastSegment(path_); }
    DocumentReference doc(std::string_view id) const;

    friend bool operator==(const CollectionReference&, const CollectionReference&) = default;

    // Segments of a path; 0 when a segment is empty.
    static std::size_t segmentCount(std::string_view path) {
        std::size_t count = 0;
        while (true) {
            const std::size_t slash = path.find('/');
            if (path.substr(0, slash).empty()) {
                return 0;
            }
            ++count;
            if (slash == std::string_view::npos) {
                return count;
            }
            path.remove_prefix(slash + 1);
        }
    }

    static std::string_view lastSegment(std::string_view path) {
        const std::size_t slash = path.rfind('/');
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }

    static void requireSegment(std::string_view id) {
        if (id.empty() || id.find('/') != std::string_view::npos) {
            throw std::invalid_argument("not a single path segment: " + std::string(id));
        }
    }

private:
    std::string path_;
};

class DocumentReference {
public:
    // `path` has an even number of non-empty segments.
    explicit DocumentReference(std::string path) : path_(std::move(path)) {
        const std::size_t count = CollectionReference::segmentCount(path_);
        if (count == 0 || count % 2 != 0) {
            throw std::invalid_argument("not a document path: " + path_);
        }
    }

    const std::string& path() const { return path_; }
    std::string_view id() const { return CollectionReference::lastSegment(path_); }
    CollectionReference collection(std::string_view id) const {
        CollectionReference::requireSegment(id);
        return CollectionReference(path_ + "/" + std::string(id));
    }

    friend bool operator==(const DocumentReference&, const DocumentReference&) = default;

private:
    std::string path_;
};

inline DocumentReference CollectionReference::doc(std::string_view id) const {
    requireSegment(id);
    return DocumentReference(path_ + "/" + std::string(id));
}

}  // namespace quorvel::cloud
