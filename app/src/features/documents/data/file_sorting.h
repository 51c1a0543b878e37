#pragma once

// Ordering and filtering of the library's folders and documents for the list views. Pure: each
// call returns a new list and leaves its input alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/async/scheduler.h"
#include "features/documents/data/file_sorting_options.h"
#include "features/documents/domain/document.h"
#include "features/documents/domain/document_date_time.h"
#include "features/documents/domain/folder.h"

namespace quorvel::documents {

// What an order looks at in an entry; each may give none.
template <class Entry>
struct FileSortKeys {
    std::function<std::optional<DocumentDateTime>(const Entry&)> date;
    std::function<std::string(const Entry&)> name;
    std::function<std::optional<std::int64_t>(const Entry&)> size;
};

// The name as the sort compares it: lower-cased (full Unicode mapping, no locale), in UTF-16 code
// units.
std::u16string fileSortNameKey(std::string_view name);

// The entries in the order: date orders put dated entries first (both ways) and compare dates;
// largestFirst puts sized entries first, larger first; every order falls back to the lower-cased
// names A to Z and then to the input position. nameZA reverses the names but not the positions.
template <class Entry>
std::vector<Entry> sortFileEntries(const std::vector<Entry>& entries, FileSortOrder order,
                                   const FileSortKeys<Entry>& keys) {
    struct Keyed {
        std::size_t position;
        std::optional<DocumentDateTime> date;
        std::u16string name;
        std::optional<std::int64_t> size;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keyed.push_back(Keyed{i, keys.date ? keys.date(entries[i]) : std::nullopt,
                              fileSortNameKey(keys.name ? keys.name(entries[i]) : std::string()),
                              keys.size ? keys.size(entries[i]) : std::nullopt});
    }
    auto byName = [](const Keyed& a, const Keyed& b) {
        if (a.name != b.name) {
            return a.name < b.name;
        }
        return a.position < b.position;
    };
    // Present values first; two present ones by `before`; otherwise by name.
    auto presentFirst = [&byName](const auto& x, const auto& y, const Keyed& a, const Keyed& b, auto before) {
        if (x.has_value() != y.has_value()) {
            return x.has_value();
        }
        if (x && y && *x != *y) {
            return before(*x, *y);
        }
        return byName(a, b);
    };
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        switch (order) {
            case FileSortOrder::newestFirst:
                return presentFirst(a.date, b.date, a, b, [](auto x, auto y) { return x > y; });
            case FileSortOrder::oldestFirst:
                return presentFirst(a.date, b.date, a, b, [](auto x, auto y) { return x < y; });
            case FileSortOrder::nameAZ:
                return byName(a, b);
            case FileSortOrder::nameZA:
                if (a.name != b.name) {
                    return a.name > b.name;
                }
                return a.position < b.position;
            case FileSortOrder::largestFirst:
                return presentFirst(a.size, b.size, a, b, [](auto x, auto y) { return x > y; });
        }
        return byName(a, b);
    });
    std::vector<Entry> sorted;
    sorted.reserve(entries.size());
    for (const Keyed& entry : keyed) {
        sorted.push_back(entries[entry.position]);
    }
    return sorted;
}

// The entries whose date is inside the window, in input order; for anyTime all of them. An entry
// without a date is outside every other window.
template <class Entry>
std::vector<Entry> filterFileEntriesByRecency(const std::vector<Entry>& entries, FileRecencyWindow window,
                                              const std::function<std::optional<DocumentDateTime>(const Entry&)>& dateOf,
                                              DocumentDateTime now) {
    if (window == FileRecencyWindow::anyTime) {
        return entries;
    }
    std::vector<Entry> kept;
    for (const Entry& entry : entries) {
        const std::optional<DocumentDateTime> date = dateOf(entry);
        if (date && fileRecencyWindowIncludes(window, *date, now)) {
            kept.push_back(entry);
        }
    }
    return kept;
}

// updatedAt, else createdAt.
DocumentDateTime folderSortDate(const Folder& folder);
DocumentDateTime documentSortDate(const Document& document);

// By updatedAt else createdAt, by name; folders have no size, so largestFirst sorts them by name.
std::vector<Folder> sortFolders(const std::vector<Folder>& folders, FileSortOrder order);
// By updatedAt else createdAt, by title, by fileSize.
std::vector<Document> sortDocuments(const std::vector<Document>& documents, FileSortOrder order);

// The documents whose updatedAt (else createdAt) is inside the window ending at the clock's time,
// read once.
std::vector<Document> filterDocumentsByRecency(const std::vector<Document>& documents, FileRecencyWindow window,
                                               const WallClock& clock);

}  // namespace quorvel::documents
