#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::documents {

// Format keys are lower-case extension words without the dot: "docx", "doc", "xlsx", "xls",
// "pptx", "ppt", "rtf", "txt", "pdf". A key only orders the attempts; the leading bytes decide.

// The key of a file path or name by its ending; absent for any other ending (".odt", ".csv",
// none), which leaves the format to the leading bytes.
std::optional<std::string> officeFormatFromPath(std::string_view path);

// The key of a MIME type ("…openxmlformats…wordprocessingml…" gives "docx", "application/msword"
// "doc", and so on); absent when the type names none of the formats.
std::optional<std::string> officeFormatFromMime(std::string_view mimeType);

// The key of a download address: first the extension ending the percent-decoded path (or the
// whole address when no path can be taken), then one anywhere in the percent-decoded address that
// is followed by "?" or the end.
std::optional<std::string> officeFormatFromUrl(std::string_view url);

// The first match of "\.(docx?|pptx?|xlsx?|pdf|rtf|txt)(\?|$)" in lower-case text.
std::optional<std::string> findOfficeExtension(std::string_view lowerText);

// The signatures of the leading bytes.
bool startsWithZipSignature(std::string_view bytes);
bool startsWithOleSignature(std::string_view bytes);
bool startsWithPdfSignature(std::string_view bytes);

}  // namespace quorvel::documents
