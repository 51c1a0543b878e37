#pragma once

#include <memory>

#include "core/bounded_archive/zip_budget.h"
#include "zip/zip_bytes.h"
#include "zip/zip_entry.h"

namespace quorvel::bounded_archive {

// The uncompressed bytes of one entry, read so that neither the entry nor the archive passes the
// budget; on success budget.maxTotalBytes is lowered by their length. Every breach is reported
// before data is handed out, and a failed read leaves the budget as it was:
// - ZipLimitException: name " declares " size " bytes" when the declared size is over
//   maxEntryBytes; "entry inflates past its limit" when the data would pass the smaller of
//   maxEntryBytes and maxTotalBytes;
// - ZipEncryptedException: name " is encrypted";
// - ZipFormatException: name ": " and the reader's note for a damaged entry (also a CRC-32 or
//   size mismatch found after inflating);
// - ZipUnsupportedException: name ": compression method " and the method number.
// The result is shared rather than copied: large entries come back in the decoder's own buffer.
// Reading the same entry twice counts it twice; callers that need it again keep the bytes.
std::shared_ptr<const zip::Bytes> readBoundedEntry(zip::ZipEntry& entry, ZipBudget& budget);

}  // namespace quorvel::bounded_archive
