#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "cloud/cloud_value.h"

namespace quorvel::cloud_local {

// The largest document the database stores, counted as documentSize() counts.
inline constexpr std::size_t kMaxDocumentBytes = 1'048'576;

// How document names read in the server's messages: this prefix, then the document's path.
inline constexpr std::string_view kDocumentNamePrefix = "projects/quorvel-local/databases/(default)/documents/";

// A document's size as the hosted service counts it against kMaxDocumentBytes: the size of its
// name (each path segment's UTF-8 bytes + 1, plus 16), each field's name (UTF-8 bytes + 1) and
// value, plus 32. Values: null and booleans 1, numbers and timestamps 8, strings UTF-8 bytes + 1,
// bytes their length, references their name's size, arrays the sum of their elements, maps the
// sum of their names and values.
std::size_t documentSize(std::string_view path, const cloud::CloudMap& data);

// The hosted service's "invalid-argument" text for a document over kMaxDocumentBytes.
std::string documentTooLargeMessage(std::string_view path, std::size_t size);

}  // namespace quorvel::cloud_local
