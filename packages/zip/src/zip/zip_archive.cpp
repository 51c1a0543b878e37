#include "zip/zip_archive.h"

#include <utility>

#include "zip/errors.h"
#include "zip/zip_crypto.h"
#include "zip/zip_directory_reader.h"

namespace quorvel::zip {
namespace {

// Whether password fits the entry, on its stored bytes.
bool passwordFits(const ZipEntrySource& source, const std::string& password) {
    if (source.method == kMethodAes) {
        return source.aes && aesPasswordMatches(source.storedBytes(), *source.aes, password);
    }
    return pkPasswordMatches(source.storedBytes(), password, source.pkCheckByte());
}

}  // namespace

ZipArchive::ZipArchive() : ZipArchive(std::make_shared<ZipReadState>()) {}

ZipArchive::ZipArchive(std::shared_ptr<ZipReadState> state) : state_(std::move(state)) {}

ZipEntry* ZipArchive::findFile(std::string_view name) {
    const auto it = indexByName_.find(name);
    return it == indexByName_.end() ? nullptr : &entries_[it->second];
}

const ZipEntry* ZipArchive::findFile(std::string_view name) const {
    const auto it = indexByName_.find(name);
    return it == indexByName_.end() ? nullptr : &entries_[it->second];
}

void ZipArchive::addFile(ZipEntry entry) {
    const auto it = indexByName_.find(entry.name());
    if (it != indexByName_.end()) {
        entries_[it->second] = std::move(entry);
        return;
    }
    indexByName_.emplace(entry.name(), entries_.size());
    entries_.push_back(std::move(entry));
}

ZipArchive decodeZip(std::shared_ptr<const Bytes> bytes, const ZipDecodeOptions& options) {
    auto state = std::make_shared<ZipReadState>();
    state->bytes = bytes ? std::move(bytes) : std::make_shared<const Bytes>();
    state->limits = options.limits;
    state->password = options.password;
    state->nativeInflate = true;

    ZipDirectory directory = readZipDirectory(state);
    if (options.password) {
        for (const ZipEntry& entry : directory.entries) {
            const ZipEntrySource& source = *entry.source();
            if ((source.flags & kFlagEncrypted) != 0 && !source.problem && !passwordFits(source, *options.password)) {
                throw ZipEncryptedException("wrong password", true);
            }
        }
    }

    ZipArchive archive(std::move(state));
    archive.entries_ = std::move(directory.entries);
    for (std::size_t i = 0; i < archive.entries_.size(); ++i) {
        archive.indexByName_.emplace(archive.entries_[i].name(), i);
    }
    archive.comment_ = std::move(directory.comment);
    archive.duplicates_ = std::move(directory.duplicates);
    archive.notes_ = std::move(directory.notes);
    return archive;
}

ZipArchive decodeZip(Bytes bytes, const ZipDecodeOptions& options) {
    return decodeZip(std::make_shared<const Bytes>(std::move(bytes)), options);
}

}  // namespace quorvel::zip
