#include "core/bounded_archive/bounded_archive.h"

#include <map>
#include <mutex>
#include <utility>

#include "core/bounded_archive/bounded_entry_reader.h"
#include "core/bounded_archive/zip_budget.h"
#include "zip/zip_entry_source.h"

namespace quorvel::bounded_archive {
namespace {

// Process-wide side table from a decoded entry (its shared source, which copies of the entry
// share) to the budget of its archive. Keys are weak, so an entry no longer used keeps neither
// itself nor its budget alive; expired keys are dropped whenever an archive is recorded.
class PackageBudgets {
public:
    static PackageBudgets& instance() {
        static PackageBudgets table;
        return table;
    }

    void recordArchive(const zip::ZipArchive& archive, const std::shared_ptr<ZipBudget>& budget) {
        const std::lock_guard lock(mutex_);
        dropExpired();
        for (const zip::ZipEntry& entry : archive) {
            if (entry.sharedSource()) {
                budgets_[entry.sharedSource()] = budget;
            }
        }
    }

    // The recorded budget, else a fresh default one recorded for the entry.
    std::shared_ptr<ZipBudget> budgetFor(const zip::ZipEntry& entry) {
        if (!entry.sharedSource()) {
            return std::make_shared<ZipBudget>();
        }
        const std::lock_guard lock(mutex_);
        auto& slot = budgets_[entry.sharedSource()];
        if (!slot) {
            slot = std::make_shared<ZipBudget>();
        }
        return slot;
    }

private:
    using Key = std::weak_ptr<const zip::ZipEntrySource>;

    void dropExpired() {
        std::erase_if(budgets_, [](const auto& item) { return item.first.expired(); });
    }

    std::mutex mutex_;
    std::map<Key, std::shared_ptr<ZipBudget>, std::owner_less<Key>> budgets_;
};

}  // namespace

zip::ZipArchive decodeBoundedArchive(std::shared_ptr<const zip::Bytes> bytes, std::uint64_t maxEntries) {
    zip::ZipDecodeOptions options;
    options.limits.maxEntries = maxEntries;
    options.limits.maxEntryBytes = kDecoderMaxEntryBytes;
    options.limits.maxTotalBytes = kDecoderMaxTotalBytes;
    zip::ZipArchive archive = zip::decodeZip(std::move(bytes), options);
    PackageBudgets::instance().recordArchive(archive, std::make_shared<ZipBudget>());
    return archive;
}

zip::ZipArchive decodeBoundedArchive(zip::Bytes bytes, std::uint64_t maxEntries) {
    return decodeBoundedArchive(std::make_shared<const zip::Bytes>(std::move(bytes)), maxEntries);
}

std::shared_ptr<const zip::Bytes> boundedContent(zip::ZipEntry& entry) {
    const std::shared_ptr<ZipBudget> budget = PackageBudgets::instance().budgetFor(entry);
    return readBoundedEntry(entry, *budget);
}

}  // namespace quorvel::bounded_archive
