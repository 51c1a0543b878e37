#include "features/archive/data/services/archive_guards.h"

#include <filesystem>
#include <vector>

#include "features/archive/data/services/archive_names.h"

namespace quorvel::archive {

bool archiveRatioBroken(const ArchiveLimits& limits, std::int64_t archiveSize, std::int64_t expanded) {
    if (expanded <= limits.ratioFloorBytes || archiveSize <= 0) {
        return false;
    }
    long long allowed = 0;
    if (__builtin_mul_overflow(archiveSize, limits.maxRatio, &allowed)) {
        // Only a negative ratio can overflow downwards; a positive one allows more than any total.
        return limits.maxRatio < 0;
    }
    return allowed < expanded;
}

void checkArchiveLimits(const ArchiveLimits& limits, std::int64_t archiveSize, std::int64_t entries,
                        std::int64_t expanded) {
    if (entries > limits.maxEntries) {
        throw ArchiveFailure(ArchiveProblem::tooManyEntries);
    }
    if (expanded > limits.maxExpandedBytes) {
        throw ArchiveFailure(ArchiveProblem::tooLarge);
    }
    if (archiveRatioBroken(limits, archiveSize, expanded)) {
        throw ArchiveFailure(ArchiveProblem::unsafeRatio);
    }
}

std::string ArchiveTargets::target(const std::string& root, std::string_view name) {
    std::vector<std::string> segments = safeArchiveSegments(name);
    std::string joined;
    for (const auto& segment : segments) {
        joined += joined.empty() ? segment : "/" + segment;
    }
    if (!used_.insert(archiveNameKey(joined)).second) {
        const std::string last = segments.back();
        const std::size_t dot = last.rfind('.');
        const bool hasExtension = dot != std::string::npos && dot > 0;
        const std::string stem = hasExtension ? last.substr(0, dot) : last;
        const std::string extension = hasExtension ? last.substr(dot) : "";
        const std::string folder = joined.substr(0, joined.size() - last.size());
        for (long long n = 2;; ++n) {
            std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
            if (used_.insert(archiveNameKey(folder + candidate)).second) {
                segments.back() = candidate;
                break;
            }
        }
    }
    std::filesystem::path result(root);
    for (const auto& segment : segments) {
        result /= segment;
    }
    const std::filesystem::path base = std::filesystem::path(root).lexically_normal();
    const std::filesystem::path normal = result.lexically_normal();
    const std::filesystem::path relative = normal.lexically_relative(base);
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        throw ArchiveFailure(ArchiveProblem::unsafePath, std::string(name));
    }
    return result.string();
}

}  // namespace quorvel::archive
