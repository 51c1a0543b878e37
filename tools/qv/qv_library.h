#pragma once

#include <string>
#include <vector>

// qv library --data DIR --user EMAIL list|get ID|create TITLE FILE|sync ID|folders|audit [ID]: the document library of the
// embedded cloud backend in DIR, read as EMAIL through the library's own repository, folders and
// access audit. When qv's session is not EMAIL's, the password is read from standard input.
// qv library --data DIR --user EMAIL save-version ID FILE [--note TEXT]|versions ID|search TEXT|index ID:
// a new version of a document from a file, its version history, the library search (ranked hits,
// one JSON line each) and a document's keyword index entry.
// qv library text FILE: the library's text extraction of a file (office, RTF, plain, legacy).
// qv library parse-query TEXT: the search's reading of a query, as JSON.
// args[0] is "library". Exit code 0 on success, 1 when the library refuses, 2 for bad arguments.
int qvLibrary(const std::vector<std::string>& args);
