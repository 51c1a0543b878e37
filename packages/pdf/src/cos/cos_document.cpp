#include "cos/cos_document.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "cos/cos_document_object_reader.h"
#include "cos/cos_page_tree.h"
#include "cos/cos_parser.h"
#include "cos/cos_repair.h"
#include "cos/pdf_errors.h"
#include "security/encryption_parameters.h"

namespace quorvel::pdf {

namespace {

// The offsets of one object stream's members, parsed once per stream.
struct ObjectStreamIndex {
    Bytes decoded;
    std::size_t first = 0;
    std::vector<std::pair<std::uint32_t, std::size_t>> members;  // object number, offset after /First
};

Bytes stringBytes(const CosDict& dict, std::string_view key) {
    const CosObject* value = dict.get(key);
    return value != nullptr && value->isString() ? value->asString().bytes : Bytes{};
}

}  // namespace

struct CosDocument::State {
    Bytes bytes;
    XrefTable table;
    bool repaired = false;
    std::optional<StandardSecurityHandler> handler;
    std::optional<std::uint32_t> encryptObject;

    mutable std::unordered_map<std::uint32_t, std::optional<CosObject>> cache;
    mutable std::unordered_set<std::uint32_t> loading;
    mutable std::unordered_map<std::uint32_t, std::shared_ptr<const ObjectStreamIndex>> objectStreams;
    mutable std::optional<std::vector<CosPage>> pages;

    void install(XrefTable next, bool isRepaired) {
        table = std::move(next);
        repaired = isRepaired;
        handler.reset();
        encryptObject.reset();
        clearCaches();
    }

    void clearCaches() {
        cache.clear();
        objectStreams.clear();
        pages.reset();
    }

    std::optional<CosObject> object(std::uint32_t number) const {
        if (const auto it = cache.find(number); it != cache.end()) {
            return it->second;
        }
        if (loading.count(number) != 0 || loading.size() >= static_cast<std::size_t>(kMaxLoadDepth)) {
            return std::nullopt;
        }
        loading.insert(number);
        std::optional<CosObject> result;
        try {
            result = load(number);
        } catch (...) {
            result.reset();  // an unreadable object reads as missing
        }
        loading.erase(number);
        cache[number] = result;
        return result;
    }

    std::optional<CosObject> resolve(const CosObject& value) const {
        CosObject current = value;
        for (int step = 0; step < kMaxResolveSteps; ++step) {
            if (!current.isRef()) {
                return current;
            }
            auto next = object(current.asRef().number);
            if (!next) {
                return std::nullopt;
            }
            current = std::move(*next);
        }
        if (current.isRef()) {
            return std::nullopt;
        }
        return current;
    }

    CosFilters::Resolver resolver() const {
        return [this](const CosObject& value) { return resolve(value).value_or(CosObject()); };
    }

    std::optional<CosObject> load(std::uint32_t number) const {
        const XrefEntry* entry = table.map.find(number);
        if (entry == nullptr || entry->kind == XrefEntry::Kind::Free) {
            return std::nullopt;
        }
        if (entry->kind == XrefEntry::Kind::Compressed) {
            return loadCompressed(number, *entry);
        }
        if (entry->offset >= bytes.size()) {
            return std::nullopt;
        }
        const IndirectObjectReader reader(bytes);
        IndirectObject object = reader.readAt(static_cast<std::size_t>(entry->offset), number,
                                              [this](const CosObject& length) -> std::optional<std::int64_t> {
                                                  const auto resolved = resolve(length);
                                                  if (resolved && resolved->isNumber()) {
                                                      return resolved->asNumber().intValue();
                                                  }
                                                  return std::nullopt;
                                              });
        if (handler && encryptObject != number) {
            decrypt(object.value, object.ref, 0);
        }
        return std::move(object.value);
    }

    std::optional<CosObject> loadCompressed(std::uint32_t number, const XrefEntry& entry) const {
        if (entry.offset > XrefMap::kMaxObjectNumber) {
            return std::nullopt;
        }
        const auto streamNumber = static_cast<std::uint32_t>(entry.offset);
        const auto index = objectStreamIndex(streamNumber);
        if (!index) {
            return std::nullopt;
        }
        std::optional<std::size_t> at;
        if (entry.generation < index->members.size() && index->members[entry.generation].first == number) {
            at = index->members[entry.generation].second;
        } else {
            for (const auto& [member, offset] : index->members) {
                if (member == number) {
                    at = offset;
                    break;
                }
            }
        }
        if (!at || index->first + *at >= index->decoded.size()) {
            return std::nullopt;
        }
        CosParser parser(index->decoded);
        parser.setPosition(index->first + *at);
        return parser.parseObject();
    }

    std::shared_ptr<const ObjectStreamIndex> objectStreamIndex(std::uint32_t streamNumber) const {
        if (const auto it = objectStreams.find(streamNumber); it != objectStreams.end()) {
            return it->second;
        }
        std::shared_ptr<const ObjectStreamIndex> result;
        const auto stream = object(streamNumber);
        if (stream && stream->isStream()) {
            auto index = std::make_shared<ObjectStreamIndex>();
            const CosDict& dict = stream->asStream().dict();
            const auto n = resolve(dict.get("N") != nullptr ? *dict.get("N") : CosObject());
            const auto first = resolve(dict.get("First") != nullptr ? *dict.get("First") : CosObject());
            if (n && n->isNumber() && first && first->isNumber() && first->asNumber().intValue() >= 0) {
                index->decoded = CosFilters::decode(stream->asStream(), resolver());
                index->first = static_cast<std::size_t>(first->asNumber().intValue());
                const std::int64_t count = std::min(n->asNumber().intValue(), kMaxObjectStreamObjects);
                CosParser parser(index->decoded);
                for (std::int64_t i = 0; i < count && parser.position() < index->first; ++i) {
                    const CosObject member = parser.parseObject(false);
                    const CosObject offset = parser.parseObject(false);
                    if (!member.isNumber() || !offset.isNumber() || member.asNumber().intValue() < 0 ||
                        member.asNumber().intValue() > XrefMap::kMaxObjectNumber || offset.asNumber().intValue() < 0) {
                        break;
                    }
                    index->members.emplace_back(static_cast<std::uint32_t>(member.asNumber().intValue()),
                                                static_cast<std::size_t>(offset.asNumber().intValue()));
                }
                result = std::move(index);
            }
        }
        objectStreams[streamNumber] = result;
        return result;
    }

    // Decrypts the strings and stream data of one indirect object in place.
    void decrypt(CosObject& value, const CosRef& ref, int depth) const {
        if (depth > CosParser::kMaxNestingDepth) {
            return;
        }
        if (const auto* string = value.getIf<CosString>()) {
            value = CosString{handler->decryptString(ref.number, ref.generation, string->bytes), string->hex};
        } else if (value.isArray()) {
            CosArray& array = value.asArray();
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (array[i].isString() || array[i].isArray() || array[i].isDict()) {
                    CosObject item = array[i];
                    decrypt(item, ref, depth + 1);
                    array.set(i, std::move(item));
                }
            }
        } else if (value.isDict()) {
            decryptDict(value.asDict(), ref, depth);
        } else if (value.isStream()) {
            CosStream& stream = value.asStream();
            decryptDict(stream.dict(), ref, depth);
            if (const auto method = streamMethod(stream.dict())) {
                stream.setData(handler->decrypt(*method, ref.number, ref.generation, stream.data()));
            }
        }
    }

    void decryptDict(CosDict& dict, const CosRef& ref, int depth) const {
        std::vector<std::pair<std::string, CosObject>> changed;
        for (const auto& [key, item] : dict) {
            if (item.isString() || item.isArray() || item.isDict()) {
                CosObject copy = item;
                decrypt(copy, ref, depth + 1);
                changed.emplace_back(key, std::move(copy));
            }
        }
        for (auto& [key, item] : changed) {
            dict.set(key, std::move(item));
        }
    }

    // How a stream's data is encrypted: none for cross-reference streams, clear metadata and an
    // Identity crypt filter; a named crypt filter's method; else the handler's stream method.
    std::optional<CryptMethod> streamMethod(const CosDict& dict) const {
        const auto type = dict.name("Type");
        if (type == "XRef") {
            return std::nullopt;
        }
        if (type == "Metadata" && !handler->encryptMetadata()) {
            return std::nullopt;
        }
        const CosObject* filter = dict.get("Filter");
        const bool cryptFirst = filter != nullptr && ((filter->isName("Crypt")) ||
                                                      (filter->isArray() && !filter->asArray().empty() &&
                                                       filter->asArray()[0].isName("Crypt")));
        if (cryptFirst) {
            std::string name = "Identity";
            const CosObject* parms = dict.get("DecodeParms");
            if (parms != nullptr && parms->isArray() && !parms->asArray().empty()) {
                parms = &parms->asArray()[0];
            }
            if (parms != nullptr && parms->isDict()) {
                name = parms->asDict().name("Name").value_or("Identity");
            }
            if (name == "Identity") {
                return std::nullopt;
            }
            const auto it = handler->cryptFilters().find(name);
            return it == handler->cryptFilters().end() ? handler->streamMethod() : it->second;
        }
        return handler->streamMethod();
    }

    void setupEncryption(const std::optional<std::string>& password) {
        const CosObject* encrypt = table.trailer.get("Encrypt");
        if (encrypt == nullptr || encrypt->isNull()) {
            return;
        }
        if (encrypt->isRef()) {
            encryptObject = encrypt->asRef().number;
        }
        const auto dict = resolve(*encrypt);
        if (!dict || !dict->isDict()) {
            throw PdfFormatException("unreadable /Encrypt dictionary");
        }
        handler.emplace(StandardSecurityHandler::open(parameters(dict->asDict()), password));
        clearCaches();
    }

    EncryptionParameters parameters(const CosDict& dict) const {
        EncryptionParameters p;
        const auto intOf = [&](const CosDict& from, std::string_view key) -> std::optional<std::int64_t> {
            const CosObject* value = from.get(key);
            if (value == nullptr) {
                return std::nullopt;
            }
            const auto resolved = resolve(*value);
            if (resolved && resolved->isNumber()) {
                return resolved->asNumber().intValue();
            }
            return std::nullopt;
        };
        const auto clampInt = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, -1'000'000, 1'000'000)); };
        p.filter = dict.name("Filter").value_or("");
        p.subFilter = dict.name("SubFilter");
        p.v = clampInt(intOf(dict, "V").value_or(0));
        p.r = clampInt(intOf(dict, "R").value_or(0));
        if (const auto length = intOf(dict, "Length")) {
            p.length = clampInt(*length);
        }
        p.o = stringBytes(dict, "O");
        p.u = stringBytes(dict, "U");
        p.oe = stringBytes(dict, "OE");
        p.ue = stringBytes(dict, "UE");
        p.perms = stringBytes(dict, "Perms");
        p.p = intOf(dict, "P").value_or(-1);
        if (const CosObject* em = dict.get("EncryptMetadata"); em != nullptr && em->isBool()) {
            p.encryptMetadata = em->asBool().value;
        }
        p.stmF = dict.name("StmF").value_or("Identity");
        p.strF = dict.name("StrF").value_or("Identity");
        if (const CosObject* cf = dict.get("CF")) {
            if (const auto filters = resolve(*cf); filters && filters->isDict()) {
                for (const auto& [name, entry] : filters->asDict()) {
                    const auto entryDict = resolve(entry);
                    if (!entryDict || !entryDict->isDict()) {
                        continue;
                    }
                    CryptFilterParameters parameters;
                    parameters.method = entryDict->asDict().name("CFM").value_or("None");
                    if (const auto length = intOf(entryDict->asDict(), "Length")) {
                        parameters.length = clampInt(*length);
                    }
                    p.cryptFilters[name] = parameters;
                }
            }
        }
        if (const CosObject* id = table.trailer.get("ID")) {
            if (const auto ids = resolve(*id); ids && ids->isArray() && !ids->asArray().empty() &&
                                               ids->asArray()[0].isString()) {
                p.firstId = ids->asArray()[0].asString().bytes;
            }
        }
        return p;
    }

    std::optional<CosDict> resolveDict(const CosObject& value) const { return dictOf(resolve(value)); }

    // Adds the members of object streams a repair scan found, where no plain definition exists;
    // without a Root, a compressed catalog becomes it.
    void expandObjectStreams() {
        std::optional<CosRef> catalog;
        for (const std::uint32_t streamNumber : table.objectStreams) {
            const auto index = objectStreamIndex(streamNumber);
            if (!index) {
                continue;
            }
            for (std::size_t i = 0; i < index->members.size(); ++i) {
                const std::uint32_t number = index->members[i].first;
                if (!table.map.add(number, {XrefEntry::Kind::Compressed, streamNumber, static_cast<std::uint32_t>(i)})) {
                    continue;
                }
                if (!catalog && !table.trailer.contains("Root")) {
                    const auto member = object(number);
                    if (member && member->isDict() && member->asDict().name("Type") == "Catalog") {
                        catalog = CosRef{number, 0};
                    }
                }
            }
        }
        if (catalog) {
            table.trailer.set("Root", CosObject(*catalog));
        }
        const std::uint32_t highest = table.map.numbers().empty()
                                          ? 0
                                          : *std::max_element(table.map.numbers().begin(), table.map.numbers().end());
        const CosObject* size = table.trailer.get("Size");
        if (size == nullptr || !size->isNumber() || size->asNumber().intValue() <= static_cast<std::int64_t>(highest)) {
            table.trailer.set("Size", CosObject::integer(static_cast<std::int64_t>(highest) + 1));
        }
        clearCaches();
    }

    bool hasCatalogAndPages() const {
        const CosObject* root = table.trailer.get("Root");
        if (root == nullptr) {
            return false;
        }
        const auto catalog = resolveDict(*root);
        const CosObject* pagesEntry = catalog ? catalog->get("Pages") : nullptr;
        return pagesEntry != nullptr && resolveDict(*pagesEntry).has_value();
    }
};

CosDocument::CosDocument(std::unique_ptr<State> state) : state_(std::move(state)) {}
CosDocument::CosDocument(CosDocument&&) noexcept = default;
CosDocument& CosDocument::operator=(CosDocument&&) noexcept = default;
CosDocument::~CosDocument() = default;

namespace {

bool hasHeader(const Bytes& bytes) {
    const std::size_t limit = std::min(bytes.size(), CosDocument::kHeaderSearchBytes);
    const auto found = findBytes(std::span<const std::uint8_t>(bytes.data(), limit), "%PDF-", 0);
    return found.has_value();
}

}  // namespace

CosDocument CosDocument::open(Bytes bytes, const std::optional<std::string>& password) {
    try {
        if (bytes.size() < kMinFileSize) {
            throw PdfFormatException("not a PDF (too short)");
        }
        if (!hasHeader(bytes)) {
            throw PdfFormatException("not a PDF (no %PDF- header)");
        }
        auto state = std::make_unique<State>();
        state->bytes = std::move(bytes);
        const std::span<const std::uint8_t> data(state->bytes);

        std::exception_ptr chainFailure;
        bool chainUsable = false;
        try {
            state->install(CosXrefReader::read(data), false);
            chainUsable = state->table.map.size() > 0;
        } catch (const CosFormatException&) {
            chainFailure = std::current_exception();
        }
        if (chainUsable) {
            try {
                state->setupEncryption(password);
                if (state->hasCatalogAndPages()) {
                    return CosDocument(std::move(state));
                }
            } catch (const CosFormatException&) {
                // An Encrypt dictionary the chain cannot reach; the scan may find it.
                chainFailure = std::current_exception();
                chainUsable = false;
            }
        }
        XrefTable rebuilt = CosRepair::rebuild(data);
        if (rebuilt.map.size() == 0) {
            if (chainUsable) {
                return CosDocument(std::move(state));
            }
            if (chainFailure) {
                std::rethrow_exception(chainFailure);
            }
            throw PdfFormatException("no objects found");
        }
        state->install(std::move(rebuilt), true);
        state->setupEncryption(password);
        state->expandObjectStreams();
        return CosDocument(std::move(state));
    } catch (const PdfPasswordException&) {
        throw;
    } catch (const CosFormatException&) {
        throw;
    } catch (...) {
        throw PdfFormatException("unreadable PDF (" + failureKindName(std::current_exception()) + ")");
    }
}

const Bytes& CosDocument::bytes() const noexcept { return state_->bytes; }
const CosDict& CosDocument::trailer() const noexcept { return state_->table.trailer; }
bool CosDocument::repaired() const noexcept { return state_->repaired; }
const XrefMap& CosDocument::xref() const noexcept { return state_->table.map; }
const std::vector<std::uint32_t>& CosDocument::objectNumbers() const noexcept { return state_->table.map.numbers(); }

const StandardSecurityHandler* CosDocument::securityHandler() const noexcept {
    return state_->handler ? &*state_->handler : nullptr;
}

std::int64_t CosDocument::size() const {
    const CosObject* value = trailer().get("Size");
    const auto number = value != nullptr ? resolveNumber(*value) : std::nullopt;
    return number ? CosNumber{*number, false}.intValue() : 0;
}

std::optional<CosObject> CosDocument::object(std::uint32_t number) const { return state_->object(number); }

std::optional<CosObject> CosDocument::resolve(const CosObject& value) const { return state_->resolve(value); }

std::optional<CosDict> CosDocument::resolveDict(const CosObject& value) const { return state_->resolveDict(value); }

std::optional<CosArray> CosDocument::resolveArray(const CosObject& value) const {
    return arrayOf(resolve(value));
}

std::optional<double> CosDocument::resolveNumber(const CosObject& value) const {
    return numberOf(resolve(value));
}

CosDict CosDocument::catalog() const {
    const CosObject* root = trailer().get("Root");
    auto dict = root != nullptr ? resolveDict(*root) : std::nullopt;
    if (!dict) {
        throw PdfFormatException("no document catalog");
    }
    return *dict;
}

const std::vector<CosPage>& CosDocument::pages() const {
    if (!state_->pages) {
        state_->pages = collectPages(*this);
    }
    return *state_->pages;
}

PageContent CosDocument::pageContent(const CosPage& page) const { return collectPageContent(*this, page); }

CosFilters::Resolver CosDocument::resolver() const { return state_->resolver(); }

Bytes CosDocument::streamData(const CosStream& stream) const { return CosFilters::decode(stream, resolver()); }

std::optional<InflateSession> CosDocument::streamSession(const CosStream& stream) const {
    return CosFilters::inflateSession(stream, resolver());
}

}  // namespace quorvel::pdf
