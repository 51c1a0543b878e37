#include "cloud/field_path.h"

#include <algorithm>
#include <utility>

#include "cloud/backend_failure.h"
#include "cloud/cloud_error_codes.h"

namespace quorvel::cloud {

namespace {

[[noreturn]] void refuse(std::string_view text, std::string_view why) {
    throw DatabaseFailure(std::string(codes::kInvalidArgument),
                          "Invalid field path (" + std::string(text) + "): " + std::string(why));
}

bool isSimpleSegment(std::string_view segment) {
    if (segment.empty() || (segment.front() >= '0' && segment.front() <= '9')) {
        return false;
    }
    return std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

FieldPath::FieldPath(std::vector<std::string> segments) : segments_(std::move(segments)) {
    if (segments_.empty()) {
        refuse("", "a field path needs at least one segment");
    }
    for (const auto& segment : segments_) {
        if (segment.empty()) {
            refuse("", "empty segment");
        }
    }
}

FieldPath FieldPath::parse(std::string_view text) {
    if (text.empty()) {
        refuse(text, "empty path");
    }
    if (text.size() > kMaxTextBytes) {
        refuse(text.substr(0, 40), "longer than the limit");
    }
    std::vector<std::string> segments;
    std::string current;
    bool quotedSegment = false;  // the current segment was back-quoted and has closed
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '.') {
            if (current.empty() && !quotedSegment) {
                refuse(text, "empty segment");
            }
            segments.push_back(std::move(current));
            current.clear();
            quotedSegment = false;
            ++i;
            continue;
        }
        if (quotedSegment) {
            refuse(text, "text after a closing back-quote");
        }
        if (c == '`') {
            if (!current.empty()) {
                refuse(text, "back-quote inside a segment");
            }
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char q = text[i];
                if (q == '\\') {
                    if (i + 1 >= text.size()) {
                        refuse(text, "trailing escape");
                    }
                    current += text[i + 1];
                    i += 2;
                } else if (q == '`') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    current += q;
                    ++i;
                }
            }
            if (!closed) {
                refuse(text, "unclosed back-quote");
            }
            if (current.empty()) {
                refuse(text, "empty segment");
            }
            quotedSegment = true;
            continue;
        }
        if (c == '\\') {
            refuse(text, "escape outside a back-quoted segment");
        }
        current += c;
        ++i;
    }
    if (current.empty() && !quotedSegment) {
        refuse(text, "empty segment");
    }
    segments.push_back(std::move(current));
    return FieldPath(std::move(segments));
}

FieldPath FieldPath::documentId() {
    return FieldPath({std::string(kDocumentIdName)});
}

bool FieldPath::isDocumentId() const {
    return segments_.size() == 1 && segments_.front() == kDocumentIdName;
}

bool FieldPath::startsWith(const FieldPath& other) const {
    return other.segments_.size() <= segments_.size() &&
           std::equal(other.segments_.begin(), other.segments_.end(), segments_.begin());
}

FieldPath FieldPath::child(std::string segment) const {
    std::vector<std::string> next = segments_;
    next.push_back(std::move(segment));
    return FieldPath(std::move(next));
}

std::string FieldPath::toString() const {
    std::string text;
    for (const auto& segment : segments_) {
        if (!text.empty()) {
            text += '.';
        }
        if (isSimpleSegment(segment)) {
            text += segment;
            continue;
        }
        text += '`';
        for (const char c : segment) {
            if (c == '`' || c == '\\') {
                text += '\\';
            }
            text += c;
        }
        text += '`';
    }
    return text;
}

}  // namespace quorvel::cloud
