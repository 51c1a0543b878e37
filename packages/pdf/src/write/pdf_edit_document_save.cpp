// The full rewrite of an editable document.
//
// Objects are numbered from 1 in the order they are first reached, breadth first from the
// trailer's Root and then its Info; whatever nothing reaches is left out, and a reference to a
// missing object becomes null, as does one to the source's own cross-reference or object streams
// (the new file has its own; copied ones would mislead any reader that has to scan it). An
// encrypted source is written as plaintext without /Encrypt: the
// parsed document already hands out decrypted strings and streams, and the editor has no
// password of its own to encrypt with (protecting a file is a separate step).
#include "write/pdf_edit_document.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cos/cos_filters.h"
#include "cos/cos_serializer.h"
#include "cos/pdf_errors.h"
#include "security/digest.h"

namespace quorvel::pdf {

namespace {

// Rounds of merging identical objects; each round can only expose copies one level further up.
constexpr int kMaxMergeRounds = 32;
// The content-derived file identifier hashes at most this many bytes of the objects.
constexpr std::size_t kIdentifierPrefixBytes = 4096;

// Old object numbers to new ones, handed out in the order references are first met.
class Renumbering {
public:
    explicit Renumbering(const PdfEditDocument& document) : document_(document) {}

    std::optional<CosRef> remap(std::uint32_t number) {
        if (const auto it = numbering_.find(number); it != numbering_.end()) {
            return CosRef{it->second, 0};
        }
        if (missing_.contains(number)) {
            return std::nullopt;
        }
        std::optional<CosObject> object = document_.object(number);
        if (!object || isCrossReferenceOrObjectStream(*object)) {
            missing_.insert(number);
            return std::nullopt;
        }
        const auto next = static_cast<std::uint32_t>(objects_.size() + 1);
        numbering_.emplace(number, next);
        objects_.push_back(std::move(*object));
        return CosRef{next, 0};
    }

    CosObject map(const CosObject& value) {
        if (const auto* ref = value.getIf<CosRef>()) {
            if (const auto mapped = remap(ref->number)) {
                return *mapped;
            }
            return CosObject::null();
        }
        if (const auto* array = value.getIf<CosArray>()) {
            CosArray out;
            out.reserve(array->size());
            for (const CosObject& item : *array) {
                out.push(map(item));
            }
            return out;
        }
        if (const auto* dict = value.getIf<CosDict>()) {
            return mapDict(*dict);
        }
        if (const auto* stream = value.getIf<CosStream>()) {
            return CosStream(mapDict(stream->dict()), stream->sharedData());
        }
        return value;
    }

    // Maps every object reached, including those reached while mapping; index k is number k + 1.
    std::vector<CosObject> mapAll() {
        std::vector<CosObject> mapped;
        for (std::size_t k = 0; k < objects_.size(); ++k) {
            const CosObject old = objects_[k];  // a copy: mapping may grow objects_
            mapped.push_back(map(old));
        }
        return mapped;
    }

private:
    CosDict mapDict(const CosDict& dict) {
        CosDict out;
        for (const auto& [key, item] : dict) {
            out.set(key, map(item));
        }
        return out;
    }

    const PdfEditDocument& document_;
    std::unordered_map<std::uint32_t, std::uint32_t> numbering_;
    std::unordered_set<std::uint32_t> missing_;
    std::vector<CosObject> objects_;
};

// The value with each reference's number replaced through `target` (index = old number).
CosObject redirect(const CosObject& value, const std::vector<std::uint32_t>& target) {
    if (const auto* ref = value.getIf<CosRef>()) {
        return CosRef{target[ref->number], 0};
    }
    if (const auto* array = value.getIf<CosArray>()) {
        CosArray out;
        out.reserve(array->size());
        for (const CosObject& item : *array) {
            out.push(redirect(item, target));
        }
        return out;
    }
    auto redirectDict = [&](const CosDict& dict) {
        CosDict out;
        for (const auto& [key, item] : dict) {
            out.set(key, redirect(item, target));
        }
        return out;
    };
    if (const auto* dict = value.getIf<CosDict>()) {
        return redirectDict(*dict);
    }
    if (const auto* stream = value.getIf<CosStream>()) {
        return CosStream(redirectDict(stream->dict()), stream->sharedData());
    }
    return value;
}

// Page-tree nodes and the catalog stay distinct even when equal: a page listed twice is not two pages.
bool mergeable(const CosObject& object) {
    const CosDict* dict = object.isDict() ? &object.asDict() : object.isStream() ? &object.asStream().dict() : nullptr;
    if (dict == nullptr) {
        return false;
    }
    const auto type = dict->name("Type");
    return type != "Page" && type != "Pages" && type != "Catalog";
}

// Writes byte-identical dictionaries and streams once. objects[k] has number k + 1; the result
// keeps the survivors in order, renumbered from 1.
std::vector<CosObject> mergeIdentical(std::vector<CosObject> objects) {
    const std::size_t count = objects.size();
    std::vector<std::uint32_t> target(count + 1);
    for (std::size_t n = 0; n <= count; ++n) {
        target[n] = static_cast<std::uint32_t>(n);
    }
    std::vector<bool> alive(count + 1, true);
    for (int round = 0; round < kMaxMergeRounds; ++round) {
        std::unordered_map<std::string, std::uint32_t> seen;
        bool merged = false;
        for (std::size_t k = 1; k < count; ++k) {  // number 1, the catalog, is never a copy
            const auto number = static_cast<std::uint32_t>(k + 1);
            if (!alive[number] || !mergeable(objects[k])) {
                continue;
            }
            const Bytes bytes = CosSerializer::toBytes(objects[k]);
            const auto [it, inserted] = seen.emplace(std::string(bytes.begin(), bytes.end()), number);
            if (!inserted) {
                alive[number] = false;
                target[number] = it->second;
                merged = true;
            }
        }
        if (!merged) {
            break;
        }
        for (std::size_t n = 1; n <= count; ++n) {
            target[n] = target[target[n]];  // survivors map to themselves, so one step suffices
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (alive[k + 1]) {
                objects[k] = redirect(objects[k], target);
            }
        }
    }
    std::vector<std::uint32_t> compact(count + 1, 0);
    std::uint32_t next = 1;
    for (std::size_t n = 1; n <= count; ++n) {
        if (alive[n]) {
            compact[n] = next++;
        }
    }
    for (std::size_t n = 1; n <= count; ++n) {
        compact[n] = compact[target[n]];
    }
    std::vector<CosObject> out;
    out.reserve(next - 1);
    for (std::size_t k = 0; k < count; ++k) {
        if (alive[k + 1]) {
            out.push_back(redirect(objects[k], compact));
        }
    }
    return out;
}

// A stream without a filter, compressed when that makes it smaller. Metadata stays readable.
CosObject compressed(const CosObject& object) {
    const auto* stream = object.getIf<CosStream>();
    if (stream == nullptr || stream->dict().contains("Filter") || stream->dict().name("Type") == "Metadata") {
        return object;
    }
    CosDict dict = stream->dict();
    dict.remove("DecodeParms");
    return makeStream(stream->data(), std::move(dict));
}

// "%PDF-2.0" → 20; none for anything else.
std::optional<int> headerVersion(std::string_view header) {
    if (header.size() < 8 || header.substr(0, 5) != "%PDF-" || header[6] != '.') {
        return std::nullopt;
    }
    const char major = header[5];
    const char minor = header[7];
    if (major < '0' || major > '9' || minor < '0' || minor > '9') {
        return std::nullopt;
    }
    return (major - '0') * 10 + (minor - '0');
}

CosString identifier(std::span<const std::uint8_t> seed) { return CosString{md5(seed), true}; }

}  // namespace

Bytes PdfEditDocument::save(const PdfWriteOptions& options) const {
    Renumbering renumbering(*this);
    const CosRef root = catalogRef();
    if (!renumbering.remap(root.number)) {
        throw PdfFormatException("no document catalog");
    }
    std::optional<CosRef> info;
    if (const auto oldInfo = infoRef()) {
        info = renumbering.remap(oldInfo->number);
    }
    std::vector<CosObject> objects = renumbering.mapAll();
    if (options.compressStreams) {
        for (CosObject& object : objects) {
            object = compressed(object);
        }
    }
    if (options.mergeIdentical) {
        // The catalog and the Info dictionary keep numbers 1 and 2: neither is ever merged away
        // (the catalog is excluded, and a duplicate always maps to its earlier twin).
        objects = mergeIdentical(std::move(objects));
    }

    std::vector<PdfFileObject> file;
    file.reserve(objects.size());
    for (std::size_t k = 0; k < objects.size(); ++k) {
        file.push_back({CosRef{static_cast<std::uint32_t>(k + 1), 0}, std::move(objects[k])});
    }

    CosDict trailer;
    trailer.set("Root", CosRef{1, 0});
    if (info) {
        trailer.set("Info", *info);
    }
    const std::string size = std::to_string(file.size() + 1);
    if (const CosObject* id = trailer_.get("ID"); id != nullptr && id->isArray() && id->asArray().size() == 2 &&
                                                  id->asArray()[0].isString() && id->asArray()[1].isString()) {
        trailer.set("ID", *id);
    } else {
        Bytes seed;
        if (options.deterministic) {
            for (const PdfFileObject& object : file) {
                if (seed.size() >= kIdentifierPrefixBytes) {
                    break;
                }
                CosSerializer::write(object.object, seed);
            }
            seed.resize(std::min(seed.size(), kIdentifierPrefixBytes));
        } else {
            const auto now = options.clock ? options.clock() : std::chrono::system_clock::now();
            const std::string time =
                std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count());
            seed.assign(time.begin(), time.end());
        }
        seed.insert(seed.end(), size.begin(), size.end());
        const CosString digest = identifier(seed);
        trailer.set("ID", CosArray{CosObject(digest), CosObject(digest)});
    }

    std::string fileHeader = headerFor(options);
    const auto sourceVersion = headerVersion(header());
    const auto writtenVersion = headerVersion(fileHeader);
    if (sourceVersion && writtenVersion && *sourceVersion > 17 && *sourceVersion > *writtenVersion) {
        fileHeader = header();
    }
    return writePdfFile(fileHeader, file, trailer, options);
}

}  // namespace quorvel::pdf
