#pragma once

#include <span>

#include "l10n/embedded_file.h"

namespace quorvel::test_data {

// testdata/self_test.json, compiled into the test binary.
std::span<const EmbeddedFile> embeddedTestCatalogFiles();

}  // namespace quorvel::test_data
