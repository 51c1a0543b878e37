#include "security/standard_security_handler.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cos/pdf_errors.h"
#include "security/aes.h"
#include "security/digest.h"
#include "security/password_bytes.h"
#include "security/rc4.h"

namespace quorvel::pdf {
namespace {

constexpr std::array<std::uint8_t, 32> kPasswordPad{
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Key-strengthening rounds of revisions 3 and 4.
constexpr int kMd5Rounds = 50;
constexpr int kRc4Rounds = 20;
// Revision 6 hash: at least this many rounds, then until the last byte allows stopping.
constexpr int kHashR6MinRounds = 64;
constexpr std::size_t kHashR6Repeats = 64;
// Revisions 5 and 6: /U and /O hold a 32-byte hash, an 8-byte validation and an 8-byte key salt.
constexpr std::size_t kHashSize = 32;
constexpr std::size_t kSaltSize = 8;
constexpr std::size_t kUserEntrySize = kHashSize + 2 * kSaltSize;
constexpr std::size_t kAes256KeySize = 32;
constexpr std::size_t kMinKeyBytes = 5;
constexpr std::size_t kMaxRc4KeyBytes = 16;
constexpr std::array<std::uint8_t, 4> kAesSalt{0x73, 0x41, 0x6C, 0x54};

void append(Bytes& out, ByteView data) { out.insert(out.end(), data.begin(), data.end()); }

void appendLittleEndian(Bytes& out, std::uint32_t value, int count) {
    for (int k = 0; k < count; ++k) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

Bytes firstBytes(ByteView data, std::size_t count) {
    const ByteView part = data.first(std::min(count, data.size()));
    return Bytes(part.begin(), part.end());
}

// RC4 applied with key XOR round for round = first .. last (either direction), as revisions 3
// and 4 do for /O and /U.
Bytes rc4Rounds(ByteView key, Bytes data, int first, int last) {
    const int step = first <= last ? 1 : -1;
    Bytes roundKey(key.begin(), key.end());
    for (int round = first;; round += step) {
        for (std::size_t k = 0; k < key.size(); ++k) {
            roundKey[k] = static_cast<std::uint8_t>(key[k] ^ round);
        }
        data = Rc4::crypt(roundKey, data);
        if (round == last) {
            return data;
        }
    }
}

// Revisions 2 to 4: the RC4 key that encrypts /O, from the owner password.
Bytes ownerKey(ByteView ownerPassword, int revision, std::size_t keyLength) {
    Bytes hash = md5(StandardSecurityHandler::padPassword(ownerPassword));
    if (revision >= 3) {
        for (int round = 0; round < kMd5Rounds; ++round) {
            hash = md5(hash);
        }
    }
    return firstBytes(hash, revision == 2 ? kMinKeyBytes : keyLength);
}

std::size_t keyLengthFor(const EncryptionParameters& parameters) {
    if (parameters.r >= 5) {
        return kAes256KeySize;
    }
    if (parameters.r == 2 || parameters.v == 1) {
        return kMinKeyBytes;
    }
    const int bits = parameters.length.value_or(parameters.v >= 4 ? 128 : 40);
    return std::clamp<std::size_t>(static_cast<std::size_t>(std::max(bits, 0)) / 8, kMinKeyBytes,
                                   kMaxRc4KeyBytes);
}

CryptMethod methodNamed(const std::string& name) {
    if (name == "None") return CryptMethod::None;
    if (name == "V2") return CryptMethod::V2;
    if (name == "AESV2") return CryptMethod::AesV2;
    if (name == "AESV3") return CryptMethod::AesV3;
    throw PdfUnsupportedEncryptionException("unsupported crypt filter method /" + name);
}

CryptMethod filterMethod(const std::map<std::string, CryptMethod>& filters,
                         const EncryptionParameters& parameters, const std::string& name) {
    const auto found = filters.find(name);
    if (found != filters.end()) {
        return found->second;
    }
    const auto listed = parameters.cryptFilters.find(name);
    if (listed != parameters.cryptFilters.end()) {
        methodNamed(listed->second.method);  // throws for the unsupported method
    }
    throw PdfCryptoException("unknown crypt filter /" + name);
}

void requireSize(ByteView value, std::size_t size, const char* name) {
    if (value.size() < size) {
        throw PdfCryptoException(std::string("malformed encryption dictionary: /") + name + " is too short");
    }
}

bool sameBytes(ByteView a, ByteView b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

Bytes hashForRevision(int revision, ByteView password, ByteView salt, ByteView extra) {
    if (revision >= 6) {
        return StandardSecurityHandler::hashR6(password, salt, extra);
    }
    Bytes input(password.begin(), password.end());
    append(input, salt);
    append(input, extra);
    return sha256(input);
}

std::optional<Bytes> userKeyR2to4(ByteView password, const EncryptionParameters& parameters, std::size_t keyLength) {
    Bytes key = StandardSecurityHandler::computeFileKey(password, parameters, keyLength);
    const Bytes expected = StandardSecurityHandler::computeUserValue(key, parameters.r, parameters.firstId);
    const std::size_t compared = parameters.r == 2 ? kHashSize : 16;
    if (sameBytes(ByteView(expected).first(compared), ByteView(parameters.u).first(compared))) {
        return key;
    }
    return std::nullopt;
}

std::optional<Bytes> ownerKeyR2to4(ByteView password, const EncryptionParameters& parameters, std::size_t keyLength) {
    const Bytes key = ownerKey(password, parameters.r, keyLength);
    Bytes owner = firstBytes(parameters.o, kHashSize);
    const Bytes userPassword =
        parameters.r == 2 ? Rc4::crypt(key, owner) : rc4Rounds(key, std::move(owner), kRc4Rounds - 1, 0);
    return userKeyR2to4(userPassword, parameters, keyLength);
}

std::optional<Bytes> keyR5R6(ByteView password, const EncryptionParameters& parameters, bool owner) {
    const ByteView entry = owner ? ByteView(parameters.o) : ByteView(parameters.u);
    const ByteView extra = owner ? ByteView(parameters.u).first(kUserEntrySize) : ByteView();
    const Bytes hash = hashForRevision(parameters.r, password, entry.subspan(kHashSize, kSaltSize), extra);
    if (!sameBytes(hash, entry.first(kHashSize))) {
        return std::nullopt;
    }
    const Bytes intermediate =
        hashForRevision(parameters.r, password, entry.subspan(kHashSize + kSaltSize, kSaltSize), extra);
    const std::array<std::uint8_t, kAesBlockSize> zeroIv{};
    const ByteView wrapped = ByteView(owner ? parameters.oe : parameters.ue).first(kAes256KeySize);
    return AesCbc::decryptNoPadding(intermediate, zeroIv, wrapped);
}

bool permsWellFormed(const EncryptionParameters& parameters, ByteView fileKey) {
    if (parameters.perms.size() < kAesBlockSize) {
        return false;
    }
    const std::array<std::uint8_t, kAesBlockSize> zeroIv{};
    const Bytes block = AesCbc::decryptNoPadding(fileKey, zeroIv, ByteView(parameters.perms).first(kAesBlockSize));
    const auto p = static_cast<std::uint32_t>(parameters.p);
    for (int k = 0; k < 4; ++k) {
        if (block[static_cast<std::size_t>(k)] != static_cast<std::uint8_t>(p >> (8 * k))) {
            return false;
        }
    }
    return block[9] == 'a' && block[10] == 'd' && block[11] == 'b';
}

std::uint8_t randomByte(const RandomFill& random) {
    std::array<std::uint8_t, 1> one{};
    random(one);
    return one[0];
}

// Drawn one byte at a time, so the order of draws is fixed whatever the generator's buffering.
Bytes randomBytes(const RandomFill& random, std::size_t count) {
    Bytes out;
    out.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        out.push_back(randomByte(random));
    }
    return out;
}

Bytes concat(ByteView a, ByteView b, ByteView c) {
    Bytes out(a.begin(), a.end());
    append(out, b);
    append(out, c);
    return out;
}

CosObject intObject(std::int64_t value) { return CosObject::integer(value); }

}  // namespace

StandardSecurityHandler StandardSecurityHandler::create(const std::optional<std::string>& ownerPassword,
                                                        PdfPermissions permissions, std::string_view userPassword,
                                                        RandomFill random) {
    if (!random) {
        random = secureRandomFill;
    }
    const std::uint32_t pBits = (permissions.bits() | PdfPermissions::kReservedBits) & ~std::uint32_t{3};
    const PdfPermissions p(static_cast<std::int32_t>(pBits));

    const Bytes userBytes = utf8PasswordBytes(userPassword);
    const Bytes ownerBytes = utf8PasswordBytes(ownerPassword ? *ownerPassword : randomPassword(random));

    const Bytes fileKey = randomBytes(random, kAes256KeySize);
    const Bytes userValidationSalt = randomBytes(random, kSaltSize);
    const Bytes userKeySalt = randomBytes(random, kSaltSize);
    const std::array<std::uint8_t, kAesBlockSize> zeroIv{};

    const Bytes u = concat(hashR6(userBytes, userValidationSalt, {}), userValidationSalt, userKeySalt);
    const Bytes ue = AesCbc::encryptNoPadding(hashR6(userBytes, userKeySalt, {}), zeroIv, fileKey);

    const Bytes ownerValidationSalt = randomBytes(random, kSaltSize);
    const Bytes ownerKeySalt = randomBytes(random, kSaltSize);
    const Bytes o = concat(hashR6(ownerBytes, ownerValidationSalt, u), ownerValidationSalt, ownerKeySalt);
    const Bytes oe = AesCbc::encryptNoPadding(hashR6(ownerBytes, ownerKeySalt, u), zeroIv, fileKey);

    Bytes permsBlock;
    appendLittleEndian(permsBlock, pBits, 4);
    appendLittleEndian(permsBlock, 0xFFFFFFFFU, 4);
    append(permsBlock, std::array<std::uint8_t, 4>{'T', 'a', 'd', 'b'});
    append(permsBlock, randomBytes(random, 4));
    const auto permsArray = aesEcbEncryptBlock(fileKey, permsBlock);
    const Bytes perms(permsArray.begin(), permsArray.end());

    StandardSecurityHandler handler;
    EncryptionParameters& parameters = handler.parameters_;
    parameters.filter = "Standard";
    parameters.v = 5;
    parameters.r = 6;
    parameters.length = 256;
    parameters.o = o;
    parameters.u = u;
    parameters.oe = oe;
    parameters.ue = ue;
    parameters.perms = perms;
    parameters.p = p.value();
    parameters.encryptMetadata = true;
    parameters.stmF = "StdCF";
    parameters.strF = "StdCF";
    parameters.cryptFilters["StdCF"] = CryptFilterParameters{"AESV3", 32};

    handler.fileKey_ = fileKey;
    handler.permissions_ = p;
    handler.streamMethod_ = CryptMethod::AesV3;
    handler.stringMethod_ = CryptMethod::AesV3;
    handler.cryptFilters_.emplace("StdCF", CryptMethod::AesV3);
    handler.ownerAuthenticated_ = true;
    handler.permsVerified_ = true;
    handler.random_ = std::move(random);

    const CosDict stdCf{{"CFM", CosObject::name("AESV3")},
                        {"AuthEvent", CosObject::name("DocOpen")},
                        {"Length", intObject(32)}};
    handler.encryptDict_ = CosDict{
        {"Filter", CosObject::name("Standard")},
        {"V", intObject(5)},
        {"R", intObject(6)},
        {"Length", intObject(256)},
        {"CF", CosDict{{"StdCF", stdCf}}},
        {"StmF", CosObject::name("StdCF")},
        {"StrF", CosObject::name("StdCF")},
        {"O", hexStr(o)},
        {"U", hexStr(u)},
        {"OE", hexStr(oe)},
        {"UE", hexStr(ue)},
        {"P", intObject(p.value())},
        {"Perms", hexStr(perms)},
        {"EncryptMetadata", CosObject::boolean(true)},
    };
    return handler;
}

std::string StandardSecurityHandler::randomPassword(const RandomFill& random) {
    // Bytes 180-255 are rejected so each of the 90 characters is equally likely (180 = 2 * 90).
    constexpr std::uint8_t kFirst = '!';
    constexpr unsigned kAlphabet = 90;
    constexpr unsigned kAccepted = 2 * kAlphabet;
    std::string out;
    while (out.size() < kRandomPasswordLength) {
        const std::uint8_t byte = randomByte(random);
        if (byte < kAccepted) {
            out.push_back(static_cast<char>(kFirst + byte % kAlphabet));
        }
    }
    return out;
}

CosString StandardSecurityHandler::hexStr(ByteView bytes) { return CosString{Bytes(bytes.begin(), bytes.end()), true}; }

StandardSecurityHandler StandardSecurityHandler::open(const EncryptionParameters& parameters,
                                                      const std::optional<std::string>& password,
                                                      RandomFill random) {
    if (parameters.filter != "Standard") {
        throw PdfUnsupportedEncryptionException("unsupported security handler /" + parameters.filter);
    }
    if (parameters.r < 2 || parameters.r > 6) {
        throw PdfUnsupportedEncryptionException("unsupported security handler revision " +
                                                std::to_string(parameters.r));
    }
    if (parameters.v != 1 && parameters.v != 2 && parameters.v != 4 && parameters.v != 5) {
        throw PdfUnsupportedEncryptionException("unsupported encryption version " + std::to_string(parameters.v));
    }

    StandardSecurityHandler handler;
    handler.parameters_ = parameters;
    handler.permissions_ = PdfPermissions(parameters.p);
    handler.random_ = random ? std::move(random) : RandomFill(secureRandomFill);

    handler.cryptFilters_.emplace("Identity", CryptMethod::None);
    if (parameters.v >= 4) {
        for (const auto& [name, filter] : parameters.cryptFilters) {
            try {
                handler.cryptFilters_.emplace(name, methodNamed(filter.method));
            } catch (const PdfUnsupportedEncryptionException&) {
                // Only an error when StmF or StrF names it; a stream may never use it.
            }
        }
        handler.streamMethod_ = filterMethod(handler.cryptFilters_, parameters, parameters.stmF);
        handler.stringMethod_ = filterMethod(handler.cryptFilters_, parameters, parameters.strF);
    } else {
        handler.streamMethod_ = CryptMethod::V2;
        handler.stringMethod_ = CryptMethod::V2;
    }

    const std::string text = password.value_or("");
    std::optional<Bytes> key;
    if (parameters.r >= 5) {
        requireSize(parameters.o, kUserEntrySize, "O");
        requireSize(parameters.u, kUserEntrySize, "U");
        requireSize(parameters.oe, kAes256KeySize, "OE");
        requireSize(parameters.ue, kAes256KeySize, "UE");
        const Bytes bytes = utf8PasswordBytes(text);
        key = keyR5R6(bytes, parameters, true);
        handler.ownerAuthenticated_ = key.has_value();
        if (!key) {
            key = keyR5R6(bytes, parameters, false);
        }
        if (key) {
            handler.permsVerified_ = permsWellFormed(parameters, *key);
        }
    } else {
        requireSize(parameters.o, kHashSize, "O");
        requireSize(parameters.u, parameters.r == 2 ? kHashSize : 16, "U");
        // Passwords are one-byte text here; a password without such a form is tried as raw UTF-8.
        std::vector<Bytes> candidates;
        if (auto converted = pdfDocPasswordBytes(text)) {
            candidates.push_back(std::move(*converted));
        }
        const Bytes raw(text.begin(), text.end());
        if (candidates.empty() || candidates.front() != raw) {
            candidates.push_back(raw);
        }
        const std::size_t keyLength = keyLengthFor(parameters);
        for (const Bytes& candidate : candidates) {
            if ((key = ownerKeyR2to4(candidate, parameters, keyLength))) {
                handler.ownerAuthenticated_ = true;
                break;
            }
        }
        for (std::size_t k = 0; !key && k < candidates.size(); ++k) {
            key = userKeyR2to4(candidates[k], parameters, keyLength);
        }
    }
    if (!key) {
        throw PdfPasswordException(password ? "incorrect password" : "a password is required to open this document");
    }
    handler.fileKey_ = std::move(*key);

    for (const CryptMethod method : {handler.streamMethod_, handler.stringMethod_}) {
        if (method == CryptMethod::AesV3 && handler.fileKey_.size() != kAes256KeySize) {
            throw PdfCryptoException("AESV3 needs a 256-bit file key");
        }
        if (method == CryptMethod::AesV2 && handler.fileKey_.size() + 5 < 16) {
            throw PdfCryptoException("AESV2 needs a 128-bit file key");
        }
    }
    return handler;
}

Bytes StandardSecurityHandler::utf8PasswordBytes(std::string_view password) {
    const std::string_view cut = password.substr(0, std::min(password.size(), kMaxPasswordBytes));
    return Bytes(cut.begin(), cut.end());
}

Bytes StandardSecurityHandler::padPassword(ByteView password) {
    Bytes out = firstBytes(password, kPaddedPasswordSize);
    out.insert(out.end(), kPasswordPad.begin(), kPasswordPad.begin() + static_cast<std::ptrdiff_t>(kPaddedPasswordSize - out.size()));
    return out;
}

Bytes StandardSecurityHandler::computeFileKey(ByteView userPassword, const EncryptionParameters& parameters,
                                              std::size_t keyLength) {
    Bytes input = padPassword(userPassword);
    append(input, ByteView(parameters.o).first(std::min(parameters.o.size(), kHashSize)));
    appendLittleEndian(input, static_cast<std::uint32_t>(parameters.p), 4);
    append(input, parameters.firstId);
    if (parameters.r >= 4 && !parameters.encryptMetadata) {
        appendLittleEndian(input, 0xFFFFFFFFU, 4);
    }
    Bytes hash = md5(input);
    const std::size_t length = parameters.r == 2 ? kMinKeyBytes : std::min(keyLength, hash.size());
    if (parameters.r >= 3) {
        for (int round = 0; round < kMd5Rounds; ++round) {
            hash = md5(ByteView(hash).first(length));
        }
    }
    return firstBytes(hash, length);
}

Bytes StandardSecurityHandler::computeUserValue(ByteView fileKey, int revision, ByteView firstId) {
    if (revision == 2) {
        return Rc4::crypt(fileKey, kPasswordPad);
    }
    Bytes input(kPasswordPad.begin(), kPasswordPad.end());
    append(input, firstId);
    Bytes out = rc4Rounds(fileKey, md5(input), 0, kRc4Rounds - 1);
    out.resize(kHashSize, 0);
    return out;
}

Bytes StandardSecurityHandler::computeOwnerValue(ByteView ownerPassword, ByteView userPassword, int revision,
                                                 std::size_t keyLength) {
    const Bytes key = ownerKey(ownerPassword.empty() ? userPassword : ownerPassword, revision, keyLength);
    const Bytes padded = padPassword(userPassword);
    return revision == 2 ? Rc4::crypt(key, padded) : rc4Rounds(key, padded, 0, kRc4Rounds - 1);
}

Bytes StandardSecurityHandler::hashR6(ByteView password, ByteView salt, ByteView extra) {
    Bytes input(password.begin(), password.end());
    append(input, salt);
    append(input, extra);
    Bytes k = sha256(input);
    Bytes block;
    // Ends by round 288 at the latest: the last byte of E is at most 255.
    Bytes e;
    for (int round = 0; round < kHashR6MinRounds || static_cast<int>(e.back()) > round - 32; ++round) {
        block.clear();
        append(block, password);
        append(block, k);
        append(block, extra);
        Bytes repeated;
        repeated.reserve(block.size() * kHashR6Repeats);
        for (std::size_t copy = 0; copy < kHashR6Repeats; ++copy) {
            append(repeated, block);
        }
        const ByteView keyView(k);
        e = AesCbc::encryptNoPadding(keyView.first(16), keyView.subspan(16, 16), repeated);
        unsigned sum = 0;
        for (std::size_t b = 0; b < 16; ++b) {
            sum += e[b];
        }
        switch (sum % 3) {
            case 0: k = sha256(e); break;
            case 1: k = sha384(e); break;
            default: k = sha512(e); break;
        }
    }
    k.resize(kHashSize);
    return k;
}

Bytes StandardSecurityHandler::objectKey(CryptMethod method, std::uint32_t objectNumber,
                                         std::uint32_t generation) const {
    if (method == CryptMethod::AesV3) {
        return fileKey_;
    }
    Bytes input = fileKey_;
    appendLittleEndian(input, objectNumber, 3);
    appendLittleEndian(input, generation, 2);
    if (method == CryptMethod::AesV2) {
        append(input, kAesSalt);
    }
    return firstBytes(md5(input), std::min<std::size_t>(fileKey_.size() + 5, 16));
}

Bytes StandardSecurityHandler::decrypt(CryptMethod method, std::uint32_t objectNumber, std::uint32_t generation,
                                       ByteView data) const {
    switch (method) {
        case CryptMethod::None:
            return Bytes(data.begin(), data.end());
        case CryptMethod::V2:
            return Rc4::crypt(objectKey(method, objectNumber, generation), data);
        case CryptMethod::AesV2:
        case CryptMethod::AesV3:
            break;
    }
    // The IV comes first; data too short to hold one decrypts to nothing, as readers treat it.
    if (data.size() < kAesBlockSize) {
        return {};
    }
    return AesCbc::decrypt(objectKey(method, objectNumber, generation), data.first(kAesBlockSize),
                           data.subspan(kAesBlockSize));
}

Bytes StandardSecurityHandler::encrypt(CryptMethod method, std::uint32_t objectNumber, std::uint32_t generation,
                                       ByteView data) const {
    switch (method) {
        case CryptMethod::None:
            return Bytes(data.begin(), data.end());
        case CryptMethod::V2:
            return Rc4::crypt(objectKey(method, objectNumber, generation), data);
        case CryptMethod::AesV2:
        case CryptMethod::AesV3:
            break;
    }
    Bytes out(kAesBlockSize);
    random_(out);
    const Bytes body = AesCbc::encrypt(objectKey(method, objectNumber, generation), out, data);
    append(out, body);
    return out;
}

Bytes StandardSecurityHandler::decryptString(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const {
    return decrypt(stringMethod_, objectNumber, generation, data);
}

Bytes StandardSecurityHandler::decryptStream(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const {
    return decrypt(streamMethod_, objectNumber, generation, data);
}

Bytes StandardSecurityHandler::encryptString(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const {
    return encrypt(stringMethod_, objectNumber, generation, data);
}

Bytes StandardSecurityHandler::encryptStream(std::uint32_t objectNumber, std::uint32_t generation, ByteView data) const {
    return encrypt(streamMethod_, objectNumber, generation, data);
}

}  // namespace quorvel::pdf
