#include "features/documents/data/office_text_package.h"

#include <algorithm>
#include <tuple>

#include "core/bounded_archive/bounded_entry_reader.h"
#include "text/ascii_case.h"

namespace quorvel::documents {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

zip::ZipArchive decodePackage(std::string_view bytes) {
    zip::ZipDecodeOptions options;
    // The reader refuses more with "more than 10000 entries".
    options.limits.maxEntries = kOfficePackageMaxEntries;
    options.limits.maxEntryBytes = kOfficePackageMaxEntryBytes;
    options.limits.maxTotalBytes = kOfficePackageMaxTotalBytes;
    return zip::decodeZip(zip::Bytes(bytes.begin(), bytes.end()), options);
}

}  // namespace

std::uint64_t trailingXmlNumber(std::string_view lowerName) {
    if (!endsWith(lowerName, ".xml")) {
        return 0;
    }
    const std::string_view stem = lowerName.substr(0, lowerName.size() - 4);
    std::size_t start = stem.size();
    while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9') {
        --start;
    }
    std::uint64_t value = 0;
    for (std::size_t i = start; i < stem.size(); ++i) {
        const auto digit = static_cast<std::uint64_t>(stem[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return 0;
        }
        value = value * 10 + digit;
    }
    return value;
}

OfficeTextPackage::OfficeTextPackage(std::string_view bytes) : archive_(decodePackage(bytes)) {}

zip::ZipEntry* OfficeTextPackage::find(std::string_view name) { return archive_.findFile(name); }

std::vector<std::string> OfficeTextPackage::names() const {
    std::vector<std::string> out;
    out.reserve(archive_.entries().size());
    for (const zip::ZipEntry& entry : archive_) {
        out.push_back(entry.name());
    }
    return out;
}

bool OfficeTextPackage::anyLowerNameStartsWith(std::string_view lowerPrefix) const {
    return std::any_of(archive_.begin(), archive_.end(),
                       [&](const zip::ZipEntry& entry) { return startsWith(text::asciiLower(entry.name()), lowerPrefix); });
}

std::vector<zip::ZipEntry*> OfficeTextPackage::sortedParts(std::string_view prefix) {
    const std::string lowerPrefix = text::asciiLower(prefix);
    std::vector<std::tuple<std::uint64_t, std::string, zip::ZipEntry*>> parts;
    for (zip::ZipEntry& entry : archive_) {
        std::string lower = text::asciiLower(entry.name());
        if (startsWith(lower, lowerPrefix) && endsWith(lower, ".xml")) {
            const std::uint64_t number = trailingXmlNumber(lower);
            parts.emplace_back(number, std::move(lower), &entry);
        }
    }
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    std::vector<zip::ZipEntry*> out;
    out.reserve(parts.size());
    for (const auto& part : parts) {
        out.push_back(std::get<2>(part));
    }
    return out;
}

std::string OfficeTextPackage::readPart(zip::ZipEntry& entry) {
    const std::shared_ptr<const zip::Bytes> bytes = bounded_archive::readBoundedEntry(entry, budget_);
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace quorvel::documents
