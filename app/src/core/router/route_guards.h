#pragma once

// The three link guards the global redirect runs before anything else, so that a link typed or
// opened from outside cannot hand the viewer or the preview a file of its own choosing.

#include <map>
#include <string>
#include <string_view>

namespace quorvel::router {

// False as soon as one value contains "/" or is exactly "." or ".."; true otherwise.
bool routeParametersAreSingleSegments(const std::map<std::string, std::string>& pathParameters);

// For "/viewer" and "/tools/document-preview": whether the query's "path" names another host or a
// network share ("//server/x", "\\server\x", "file://server/x", "/net/...", "/network/...").
bool linkQueryPathNamesRemoteHost(std::string_view path, const std::map<std::string, std::string>& queryParameters);

// For "/viewer" and "/tools/document-preview": whether the query names a file by "url" or "path"
// (a "/viewer" link with a non-empty "documentId" may, and does not count).
bool linkQueryNamesFileSource(std::string_view path, const std::map<std::string, std::string>& queryParameters);

}  // namespace quorvel::router
