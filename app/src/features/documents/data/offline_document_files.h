#pragma once

#include "features/documents/domain/document.h"

namespace quorvel::documents {

// Whether a record points at a file on this device: its main file when `pdfPath` is set and not a
// web address ("http…"), else any page image that is not a web address. Missing files count as
// not there.
bool hasOfflineContent(const Document& document);

// Whether a record is a design document: by its MIME type when that names a type, else (no MIME
// type, or the generic "application/octet-stream") by the design extension of its main file or
// storage path. What the offline cache needs to keep a design's pictures.
bool isDesignDocumentRecord(const Document& document);

}  // namespace quorvel::documents
