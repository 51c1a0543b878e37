#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvel::pdf {

using Bytes = std::vector<std::uint8_t>;

class CosObject;

// The single null object.
struct CosNull {
    friend bool operator==(const CosNull&, const CosNull&) = default;
};

struct CosBool {
    bool value = false;
    friend bool operator==(const CosBool&, const CosBool&) = default;
};

// A real with an "integer" mark; integer-marked numbers are written without a decimal point.
struct CosNumber {
    double value = 0;
    bool integer = false;

    static CosNumber ofInt(std::int64_t v) { return {static_cast<double>(v), true}; }
    static CosNumber ofReal(double v) { return {v, false}; }

    // Nearest integer, halves away from zero; NaN gives 0; magnitudes at or beyond 2^53 give
    // 2^53 with the value's sign.
    std::int64_t intValue() const noexcept;

    friend bool operator==(const CosNumber&, const CosNumber&) = default;
};

// A name's text without the solidus, with #xx escapes decoded (raw bytes, not necessarily UTF-8).
struct CosName {
    std::string text;
    friend bool operator==(const CosName&, const CosName&) = default;
};

// A string's decoded bytes; `hex` chooses angle brackets when written.
struct CosString {
    Bytes bytes;
    bool hex = false;

    static CosString fromText(std::string_view latin1Bytes, bool hex = false);

    // The bytes read as Latin-1, one character per byte, returned as UTF-8.
    std::string latin1Text() const;

    // Equality compares the bytes and the mark (both are kept by a write/parse round trip).
    friend bool operator==(const CosString&, const CosString&) = default;
};

struct CosRef {
    std::uint32_t number = 0;
    std::uint32_t generation = 0;
    friend bool operator==(const CosRef&, const CosRef&) = default;
    friend auto operator<=>(const CosRef&, const CosRef&) = default;
};

// Elements as stored (references stay references). Copies share the element storage and copy it
// on the first change (one thread at a time, like the rest of the object layer).
class CosArray {
public:
    using Items = std::vector<CosObject>;

    CosArray();
    explicit CosArray(Items items);
    CosArray(std::initializer_list<CosObject> items);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    const CosObject& operator[](std::size_t index) const;
    const CosObject& at(std::size_t index) const;  // std::out_of_range past the end
    const Items& items() const noexcept { return *items_; }
    Items::const_iterator begin() const noexcept;
    Items::const_iterator end() const noexcept;

    void push(CosObject value);
    void set(std::size_t index, CosObject value);  // std::out_of_range past the end
    void reserve(std::size_t count);

    friend bool operator==(const CosArray& a, const CosArray& b);

private:
    Items& mutableItems();

    std::shared_ptr<Items> items_;
};

// Entries by name text in insertion order (also the write order). Values are stored unresolved.
// Copies share storage and copy it on the first change. Large dictionaries keep a key index.
class CosDict {
public:
    using Entry = std::pair<std::string, CosObject>;
    using Entries = std::vector<Entry>;

    CosDict();
    CosDict(std::initializer_list<Entry> entries);

    std::size_t size() const noexcept;
    bool empty() const noexcept { return size() == 0; }
    bool contains(std::string_view key) const;
    // The entry's value, or nullptr when absent. Valid until this dictionary changes.
    const CosObject* get(std::string_view key) const;
    // The entry's text when its value is a direct name.
    std::optional<std::string> name(std::string_view key) const;
    const Entries& entries() const noexcept;
    Entries::const_iterator begin() const noexcept;
    Entries::const_iterator end() const noexcept;

    // Replaces the value in place when the key exists, else appends.
    void set(std::string key, CosObject value);
    bool remove(std::string_view key);

    friend bool operator==(const CosDict& a, const CosDict& b);

private:
    struct Storage;
    Storage& mutableStorage();
    std::optional<std::size_t> indexOf(std::string_view key) const;

    std::shared_ptr<Storage> storage_;
};

// A dictionary and its raw (still encoded) data. The data is shared between copies and never
// changed in place; setData replaces it.
class CosStream {
public:
    CosStream();
    CosStream(CosDict dict, Bytes data);
    CosStream(CosDict dict, std::shared_ptr<const Bytes> data);

    const CosDict& dict() const noexcept { return dict_; }
    CosDict& dict() noexcept { return dict_; }
    const Bytes& data() const noexcept { return *data_; }
    const std::shared_ptr<const Bytes>& sharedData() const noexcept { return data_; }
    void setData(Bytes data);

    friend bool operator==(const CosStream& a, const CosStream& b);

private:
    CosDict dict_;
    std::shared_ptr<const Bytes> data_;
};

// Any PDF object. A value type: copying shares container and stream storage.
// Equality is structural (same type and equal fields; numbers and strings include their marks).
class CosObject {
public:
    using Value = std::variant<CosNull, CosBool, CosNumber, CosName, CosString, CosArray, CosDict, CosStream, CosRef>;

    CosObject() = default;  // null
    CosObject(CosNull v) : value_(v) {}
    CosObject(CosBool v) : value_(v) {}
    CosObject(CosNumber v) : value_(v) {}
    CosObject(CosName v) : value_(std::move(v)) {}
    CosObject(CosString v) : value_(std::move(v)) {}
    CosObject(CosArray v) : value_(std::move(v)) {}
    CosObject(CosDict v) : value_(std::move(v)) {}
    CosObject(CosStream v) : value_(std::move(v)) {}
    CosObject(CosRef v) : value_(v) {}

    static CosObject null() { return CosObject(); }
    static CosObject boolean(bool v) { return CosBool{v}; }
    static CosObject integer(std::int64_t v) { return CosNumber::ofInt(v); }
    static CosObject real(double v) { return CosNumber::ofReal(v); }
    static CosObject name(std::string text) { return CosName{std::move(text)}; }
    static CosObject string(std::string_view latin1Bytes, bool hex = false) {
        return CosString::fromText(latin1Bytes, hex);
    }
    static CosObject ref(std::uint32_t number, std::uint32_t generation = 0) { return CosRef{number, generation}; }

    bool isNull() const noexcept { return is<CosNull>(); }
    bool isBool() const noexcept { return is<CosBool>(); }
    bool isNumber() const noexcept { return is<CosNumber>(); }
    bool isName() const noexcept { return is<CosName>(); }
    bool isString() const noexcept { return is<CosString>(); }
    bool isArray() const noexcept { return is<CosArray>(); }
    bool isDict() const noexcept { return is<CosDict>(); }
    bool isStream() const noexcept { return is<CosStream>(); }
    bool isRef() const noexcept { return is<CosRef>(); }
    bool isName(std::string_view text) const noexcept { return isName() && asName().text == text; }

    // Checked access: std::bad_variant_access on the wrong type.
    const CosBool& asBool() const { return std::get<CosBool>(value_); }
    const CosNumber& asNumber() const { return std::get<CosNumber>(value_); }
    const CosName& asName() const { return std::get<CosName>(value_); }
    const CosString& asString() const { return std::get<CosString>(value_); }
    const CosArray& asArray() const { return std::get<CosArray>(value_); }
    CosArray& asArray() { return std::get<CosArray>(value_); }
    const CosDict& asDict() const { return std::get<CosDict>(value_); }
    CosDict& asDict() { return std::get<CosDict>(value_); }
    const CosStream& asStream() const { return std::get<CosStream>(value_); }
    CosStream& asStream() { return std::get<CosStream>(value_); }
    const CosRef& asRef() const { return std::get<CosRef>(value_); }

    // Unchecked-by-exception access: nullptr on the wrong type.
    template <typename T>
    const T* getIf() const noexcept {
        return std::get_if<T>(&value_);
    }
    template <typename T>
    bool is() const noexcept {
        return std::holds_alternative<T>(value_);
    }

    const Value& value() const noexcept { return value_; }

    // The readable text form (log lines, messages); not PDF syntax.
    std::string toString() const;

    friend bool operator==(const CosObject& a, const CosObject& b) { return a.value_ == b.value_; }

private:
    Value value_;
};

// Typed views of a resolved value (none in, or another kind, gives none). A stream counts as its
// dictionary for dictOf.
std::optional<CosDict> dictOf(const std::optional<CosObject>& value);
std::optional<CosArray> arrayOf(const std::optional<CosObject>& value);
std::optional<double> numberOf(const std::optional<CosObject>& value);
std::optional<std::string> nameOf(const std::optional<CosObject>& value);
std::optional<CosString> stringOf(const std::optional<CosObject>& value);
std::optional<bool> boolOf(const std::optional<CosObject>& value);

// A stream of the file's own structure: /Type /XRef or /Type /ObjStm. Writers never copy these.
bool isCrossReferenceOrObjectStream(const CosObject& object);

// Readable text forms of the single types (the same as CosObject::toString).
std::string toString(const CosNumber& number);
std::string toString(const CosString& string);
std::string toString(const CosName& name);
std::string toString(const CosRef& ref);
std::string toString(const CosDict& dict);
std::string toString(const CosArray& array);
std::string toString(const CosStream& stream);

}  // namespace quorvel::pdf

template <>
struct std::hash<quorvel::pdf::CosName> {
    std::size_t operator()(const quorvel::pdf::CosName& name) const noexcept {
        return std::hash<std::string>{}(name.text);
    }
};

template <>
struct std::hash<quorvel::pdf::CosRef> {
    std::size_t operator()(const quorvel::pdf::CosRef& ref) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{ref.number} << 32) | ref.generation);
    }
};
