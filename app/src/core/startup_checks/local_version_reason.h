#pragma once

namespace quorvel::startup_checks {

// Why a local version of a file is kept before the file is overwritten.
enum class LocalVersionReason { saved, replaced, restored };

}  // namespace quorvel::startup_checks
