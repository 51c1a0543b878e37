#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::cloud {

// A path to a field inside a document: segments into nested maps. Written as dotted text
// ("a.b.c"); a segment holding dots or other characters outside [A-Za-z_0-9] is back-quoted
// ("a.`b.c`.d"), and inside a back-quoted segment "\`" and "\\" stand for ` and \.
class FieldPath {
public:
    // The longest dotted text parse() accepts; the hosted service refuses longer field paths.
    static constexpr std::size_t kMaxTextBytes = 1500;
    // The field path that stands for the document's id in queries.
    static constexpr std::string_view kDocumentIdName = "__name__";

    // The segments as given; each must be non-empty. Throws DatabaseFailure "invalid-argument".
    explicit FieldPath(std::vector<std::string> segments);

    // Parses dotted text. Throws DatabaseFailure "invalid-argument" for empty text or an empty
    // segment ("a..b", ".a", "a."), an unclosed back-quote, a back-quote or backslash outside a
    // quoted segment, text after a closing back-quote other than ".", and text longer than
    // kMaxTextBytes.
    static FieldPath parse(std::string_view text);

    // The path of the document id.
    static FieldPath documentId();

    const std::vector<std::string>& segments() const { return segments_; }
    std::size_t size() const { return segments_.size(); }
    bool isDocumentId() const;
    // Whether this path is `other` or lies inside it ("a.b" is inside "a").
    bool startsWith(const FieldPath& other) const;
    FieldPath child(std::string segment) const;

    // The dotted text parse() reads back to this path, quoting where needed.
    std::string toString() const;

    friend bool operator==(const FieldPath&, const FieldPath&) = default;
    friend std::strong_ordering operator<=>(const FieldPath& a, const FieldPath& b) {
        return a.segments_ <=> b.segments_;
    }

private:
    std::vector<std::string> segments_;
};

}  // namespace quorvel::cloud
