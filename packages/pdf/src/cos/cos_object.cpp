#include "cos/cos_object.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace quorvel::pdf {

namespace {

constexpr double kMaxExactInteger = 9007199254740992.0;  // 2^53
// Dictionaries up to this size are searched linearly; larger ones keep a key index.
constexpr std::size_t kDictIndexThreshold = 16;
// The readable form of a string shows at most this many bytes.
constexpr std::size_t kStringFormBytes = 40;

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Shortest decimal form that reads back to the same double, with a point or an exponent always
// present; plain decimals for magnitudes in [1e-6, 1e21).
std::string realText(double v) {
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-Infinity" : "Infinity";
    }
    if (v == 0) {
        return std::signbit(v) ? "-0.0" : "0.0";
    }
    std::array<char, 64> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    const std::string sci(buf.data(), res.ptr);
    const auto ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    const int exponent = std::stoi(sci.substr(ePos + 1));
    std::string sign;
    if (mantissa[0] == '-') {
        sign = "-";
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        std::string out;
        if (exponent >= 0) {
            const auto intDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= intDigits) {
                out = digits + std::string(intDigits - digits.size(), '0') + ".0";
            } else {
                out = digits.substr(0, intDigits) + "." + digits.substr(intDigits);
            }
        } else {
            out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        }
        return sign + out;
    }
    std::string out = digits.substr(0, 1);
    if (digits.size() > 1) {
        out += "." + digits.substr(1);
    }
    out += exponent < 0 ? "e-" : "e+";
    out += std::to_string(std::abs(exponent));
    return sign + out;
}

}  // namespace

std::int64_t CosNumber::intValue() const noexcept {
    if (std::isnan(value)) {
        return 0;
    }
    if (std::fabs(value) >= kMaxExactInteger) {
        return value < 0 ? -static_cast<std::int64_t>(kMaxExactInteger) : static_cast<std::int64_t>(kMaxExactInteger);
    }
    return static_cast<std::int64_t>(std::round(value));
}

CosString CosString::fromText(std::string_view latin1Bytes, bool hex) {
    return CosString{Bytes(latin1Bytes.begin(), latin1Bytes.end()), hex};
}

std::string CosString::latin1Text() const {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) {
        appendUtf8(out, b);
    }
    return out;
}

// ---- CosArray

CosArray::CosArray() : items_(std::make_shared<Items>()) {}
CosArray::CosArray(Items items) : items_(std::make_shared<Items>(std::move(items))) {}
CosArray::CosArray(std::initializer_list<CosObject> items) : items_(std::make_shared<Items>(items)) {}

std::size_t CosArray::size() const noexcept { return items_->size(); }
const CosObject& CosArray::operator[](std::size_t index) const { return (*items_)[index]; }
const CosObject& CosArray::at(std::size_t index) const { return items_->at(index); }
CosArray::Items::const_iterator CosArray::begin() const noexcept { return items_->cbegin(); }
CosArray::Items::const_iterator CosArray::end() const noexcept { return items_->cend(); }

CosArray::Items& CosArray::mutableItems() {
    if (items_.use_count() > 1) {
        items_ = std::make_shared<Items>(*items_);
    }
    return *items_;
}

void CosArray::push(CosObject value) { mutableItems().push_back(std::move(value)); }

void CosArray::set(std::size_t index, CosObject value) {
    if (index >= size()) {
        throw std::out_of_range("index");
    }
    mutableItems()[index] = std::move(value);
}

void CosArray::reserve(std::size_t count) { mutableItems().reserve(count); }

bool operator==(const CosArray& a, const CosArray& b) {
    return a.items_ == b.items_ || *a.items_ == *b.items_;
}

// ---- CosDict

struct CosDict::Storage {
    Entries entries;
    std::map<std::string, std::size_t, std::less<>> index;  // filled once entries pass the threshold

    void rebuildIndex() {
        index.clear();
        if (entries.size() > kDictIndexThreshold) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                index.emplace(entries[i].first, i);
            }
        }
    }
};

CosDict::CosDict() : storage_(std::make_shared<Storage>()) {}

CosDict::CosDict(std::initializer_list<Entry> entries) : CosDict() {
    for (const auto& entry : entries) {
        set(entry.first, entry.second);
    }
}

std::size_t CosDict::size() const noexcept { return storage_->entries.size(); }
const CosDict::Entries& CosDict::entries() const noexcept { return storage_->entries; }
CosDict::Entries::const_iterator CosDict::begin() const noexcept { return storage_->entries.cbegin(); }
CosDict::Entries::const_iterator CosDict::end() const noexcept { return storage_->entries.cend(); }

std::optional<std::size_t> CosDict::indexOf(std::string_view key) const {
    const Storage& s = *storage_;
    if (!s.index.empty()) {
        const auto it = s.index.find(key);
        return it == s.index.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        if (s.entries[i].first == key) {
            return i;
        }
    }
    return std::nullopt;
}

bool CosDict::contains(std::string_view key) const { return indexOf(key).has_value(); }

const CosObject* CosDict::get(std::string_view key) const {
    const auto i = indexOf(key);
    return i ? &storage_->entries[*i].second : nullptr;
}

std::optional<std::string> CosDict::name(std::string_view key) const {
    const CosObject* value = get(key);
    if (value == nullptr || !value->isName()) {
        return std::nullopt;
    }
    return value->asName().text;
}

CosDict::Storage& CosDict::mutableStorage() {
    if (storage_.use_count() > 1) {
        storage_ = std::make_shared<Storage>(*storage_);
    }
    return *storage_;
}

void CosDict::set(std::string key, CosObject value) {
    const auto i = indexOf(key);
    Storage& s = mutableStorage();
    if (i) {
        s.entries[*i].second = std::move(value);
        return;
    }
    s.entries.emplace_back(std::move(key), std::move(value));
    if (!s.index.empty()) {
        s.index.emplace(s.entries.back().first, s.entries.size() - 1);
    } else if (s.entries.size() > kDictIndexThreshold) {
        s.rebuildIndex();
    }
}

bool CosDict::remove(std::string_view key) {
    const auto i = indexOf(key);
    if (!i) {
        return false;
    }
    Storage& s = mutableStorage();
    s.entries.erase(s.entries.begin() + static_cast<std::ptrdiff_t>(*i));
    if (!s.index.empty()) {
        s.rebuildIndex();
    }
    return true;
}

bool operator==(const CosDict& a, const CosDict& b) {
    return a.storage_ == b.storage_ || a.storage_->entries == b.storage_->entries;
}

// ---- CosStream

CosStream::CosStream() : data_(std::make_shared<const Bytes>()) {}
CosStream::CosStream(CosDict dict, Bytes data)
    : dict_(std::move(dict)), data_(std::make_shared<const Bytes>(std::move(data))) {}
CosStream::CosStream(CosDict dict, std::shared_ptr<const Bytes> data)
    : dict_(std::move(dict)), data_(data ? std::move(data) : std::make_shared<const Bytes>()) {}

void CosStream::setData(Bytes data) { data_ = std::make_shared<const Bytes>(std::move(data)); }

bool operator==(const CosStream& a, const CosStream& b) {
    return a.dict_ == b.dict_ && (a.data_ == b.data_ || *a.data_ == *b.data_);
}

// ---- Text forms

std::string toString(const CosNumber& number) {
    return number.integer ? std::to_string(number.intValue()) : realText(number.value);
}

std::string toString(const CosString& string) {
    std::string out = "(";
    const std::size_t shown = std::min(string.bytes.size(), kStringFormBytes);
    for (std::size_t i = 0; i < shown; ++i) {
        appendUtf8(out, string.bytes[i]);
    }
    if (string.bytes.size() > kStringFormBytes) {
        out += "\u2026";
    }
    out += ")";
    return out;
}

std::string toString(const CosName& name) { return "/" + name.text; }

std::string toString(const CosRef& ref) {
    return std::to_string(ref.number) + " " + std::to_string(ref.generation) + " R";
}

std::string toString(const CosArray& array) {
    std::string out = "[";
    bool first = true;
    for (const auto& item : array) {
        if (!first) {
            out += " ";
        }
        first = false;
        out += item.toString();
    }
    return out + "]";
}

std::string toString(const CosDict& dict) {
    std::string out = "<<";
    bool first = true;
    for (const auto& [key, value] : dict) {
        if (!first) {
            out += " ";
        }
        first = false;
        out += "/" + key + " " + value.toString();
    }
    return out + ">>";
}

std::string toString(const CosStream& stream) {
    return "stream" + toString(stream.dict()) + "(" + std::to_string(stream.data().size()) + " bytes)";
}

std::string CosObject::toString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, CosNull>) {
                return "null";
            } else if constexpr (std::is_same_v<T, CosBool>) {
                return v.value ? "true" : "false";
            } else {
                return pdf::toString(v);
            }
        },
        value_);
}

std::optional<CosDict> dictOf(const std::optional<CosObject>& value) {
    if (value && value->isDict()) {
        return value->asDict();
    }
    if (value && value->isStream()) {
        return value->asStream().dict();
    }
    return std::nullopt;
}

std::optional<CosArray> arrayOf(const std::optional<CosObject>& value) {
    return value && value->isArray() ? std::optional(value->asArray()) : std::nullopt;
}

std::optional<double> numberOf(const std::optional<CosObject>& value) {
    return value && value->isNumber() ? std::optional(value->asNumber().value) : std::nullopt;
}

std::optional<std::string> nameOf(const std::optional<CosObject>& value) {
    return value && value->isName() ? std::optional(value->asName().text) : std::nullopt;
}

std::optional<CosString> stringOf(const std::optional<CosObject>& value) {
    return value && value->isString() ? std::optional(value->asString()) : std::nullopt;
}

std::optional<bool> boolOf(const std::optional<CosObject>& value) {
    return value && value->isBool() ? std::optional(value->asBool().value) : std::nullopt;
}

bool isCrossReferenceOrObjectStream(const CosObject& object) {
    const auto* stream = object.getIf<CosStream>();
    if (stream == nullptr) {
        return false;
    }
    const auto type = stream->dict().name("Type");
    return type == "XRef" || type == "ObjStm";
}

}  // namespace quorvel::pdf
