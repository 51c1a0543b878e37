#pragma once

#include <string>
#include <vector>

// qv filetype FILE: the file's type by its name (the file type registry), its MIME type and the
// verdict of the signature check on its content, one "key: value" line each.
// args[0] is "filetype". Exit code 0 when answered, 2 for bad arguments.
int qvFiletype(const std::vector<std::string>& args);

// qv upload-check FILE [--extension EXT]: the upload safety verdict for the file, claimed as its
// own extension or EXT. args[0] is "upload-check". Exit code 0 when answered, 2 for bad arguments.
int qvUploadCheck(const std::vector<std::string>& args);
