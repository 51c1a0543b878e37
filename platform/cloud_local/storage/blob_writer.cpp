#include "cloud_local/storage/blob_writer.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include "cloud_local/storage/random_ids.h"

namespace quorvel::cloud_local {

namespace {

[[noreturn]] void throwErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throwErrno("open blob folder");
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        throw std::system_error(error, std::generic_category(), "sync blob folder");
    }
}

std::string base64(const unsigned char* data, int size) {
    std::string out(static_cast<std::size_t>(4 * ((size + 2) / 3)), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, size);
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace

struct BlobWriter::Digest {
    EVP_MD_CTX* context = EVP_MD_CTX_new();

    Digest() {
        if (context == nullptr || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1) {
            EVP_MD_CTX_free(context);
            throw std::runtime_error("MD5 is not available");
        }
    }
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;
    ~Digest() { EVP_MD_CTX_free(context); }
};

BlobWriter::BlobWriter(const std::filesystem::path& folder) : digest_(std::make_unique<Digest>()) {
    // 128 random bits make a clash practically impossible; O_EXCL turns one into an error
    // rather than a shared file.
    file_ = folder / (newBlobId() + std::string(kTemporarySuffix));
    fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        file_.clear();
        throwErrno("create temporary blob file");
    }
}

BlobWriter::BlobWriter(BlobWriter&& other) noexcept
    : file_(std::exchange(other.file_, {})),
      fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      digest_(std::move(other.digest_)) {}

BlobWriter& BlobWriter::operator=(BlobWriter&& other) noexcept {
    if (this != &other) {
        discard();
        file_ = std::exchange(other.file_, {});
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        digest_ = std::move(other.digest_);
    }
    return *this;
}

BlobWriter::~BlobWriter() { discard(); }

void BlobWriter::append(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) {
        throw std::system_error(EBADF, std::generic_category(), "append to a finished blob");
    }
    EVP_DigestUpdate(digest_->context, bytes.data(), bytes.size());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwErrno("write blob file");
        }
        done += static_cast<std::size_t>(written);
    }
    size_ += static_cast<std::int64_t>(bytes.size());
}

std::string BlobWriter::finish() {
    if (fd_ < 0) {
        throw std::system_error(EBADF, std::generic_category(), "finish a finished blob");
    }
    if (::fsync(fd_) != 0) {
        throwErrno("sync blob file");
    }
    const int result = ::close(std::exchange(fd_, -1));
    if (result != 0) {
        throwErrno("close blob file");
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest_->context, digest, &length);
    return base64(digest, static_cast<int>(length));
}

void BlobWriter::moveTo(const std::filesystem::path& target) {
    if (file_.empty() || fd_ >= 0) {
        throw std::system_error(EBADF, std::generic_category(), "move an unfinished blob");
    }
    if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            throwErrno("rename blob file");
        }
        // A file system without RENAME_NOREPLACE: a hard link refuses an existing target too.
        if (::link(file_.c_str(), target.c_str()) != 0) {
            throwErrno("link blob file");
        }
        ::unlink(file_.c_str());
    }
    file_.clear();
    syncFolder(target.parent_path());
}

void BlobWriter::discard() noexcept {
    if (fd_ >= 0) {
        ::close(std::exchange(fd_, -1));
    }
    if (!file_.empty()) {
        ::unlink(file_.c_str());
        file_.clear();
    }
}

}  // namespace quorvel::cloud_local
