#include "zip/zip_entry.h"

#include <utility>

namespace quorvel::zip {
namespace {

constexpr std::uint32_t kModeTypeMask = 0xF000;
constexpr std::uint32_t kModeTypeDirectory = 0x4000;

}  // namespace

ZipEntry::ZipEntry(std::string name, Bytes data, ZipEntryOptions options)
    : ZipEntry(std::move(name), std::make_shared<const Bytes>(std::move(data)), std::move(options)) {}

ZipEntry::ZipEntry(std::string name, std::shared_ptr<const Bytes> data, ZipEntryOptions options)
    : name_(std::move(name)),
      compress_(options.compress),
      lastModified_(options.lastModified),
      lastModifiedKnown_(true),
      content_(data ? std::move(data) : std::make_shared<const Bytes>()),
      basis_(std::move(options.basis)) {}

ZipEntry ZipEntry::string(std::string name, std::string_view text) {
    return ZipEntry(std::move(name), Bytes(text.begin(), text.end()));
}

ZipEntry ZipEntry::decoded(std::string name, std::string comment, std::shared_ptr<const ZipEntrySource> source,
                           std::optional<std::uint32_t> mode) {
    ZipEntry entry;
    entry.name_ = std::move(name);
    entry.comment_ = std::move(comment);
    entry.compress_ = source->method != kMethodStored;
    entry.mode_ = mode;
    entry.source_ = std::move(source);
    return entry;
}

std::uint64_t ZipEntry::size() const {
    if (content_) {
        return content_->size();
    }
    return source_ ? source_->size : 0;
}

bool ZipEntry::isEncrypted() const { return source_ && (source_->flags & kFlagEncrypted) != 0; }

int ZipEntry::method() const {
    if (source_) {
        return source_->method;
    }
    return compress_ ? kMethodDeflated : kMethodStored;
}

bool ZipEntry::isDirectory() const {
    return name_.ends_with('/') || (mode_ && (*mode_ & kModeTypeMask) == kModeTypeDirectory);
}

std::optional<ZipDateTime> ZipEntry::lastModified() {
    if (!lastModifiedKnown_) {
        lastModified_ = source_ ? source_->modified() : std::nullopt;
        lastModifiedKnown_ = true;
    }
    return lastModified_;
}

std::string ZipEntry::toString() const { return "ZipEntry(" + name_ + ", " + std::to_string(size()) + " bytes)"; }

}  // namespace quorvel::zip
