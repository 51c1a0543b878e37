#pragma once

// One value as a policy source holds it, before the policy gives it a meaning.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::policy {

// A text, an integer, a boolean, a list of values, or a value of a type that no policy
// accepts (kept under its name so that the name can be reported as invalid).
class PolicyValue {
public:
    enum class Kind {
        text,
        integer,
        boolean,
        list,
        unsupported,
    };

    static PolicyValue text(std::string value);
    static PolicyValue integer(std::int64_t value);
    static PolicyValue boolean(bool value);
    static PolicyValue list(std::vector<PolicyValue> items);
    // `typeName` says what the source held ("float", "null", "object"), for diagnostics only.
    static PolicyValue unsupported(std::string typeName);

    Kind kind() const { return kind_; }
    // Null, or none, when the value is of another kind.
    const std::string* asText() const { return kind_ == Kind::text ? &text_ : nullptr; }
    std::optional<std::int64_t> asInteger() const;
    std::optional<bool> asBoolean() const;
    const std::vector<PolicyValue>* asList() const { return kind_ == Kind::list ? &items_ : nullptr; }
    // The source's type name of an unsupported value; empty otherwise.
    const std::string& unsupportedType() const;

    friend bool operator==(const PolicyValue&, const PolicyValue&) = default;

private:
    explicit PolicyValue(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::string text_;  // the text, or the type name of an unsupported value
    std::int64_t integer_ = 0;
    bool boolean_ = false;
    std::vector<PolicyValue> items_;
};

// The values of one policy source by name, in the source's order. Names are as written.
using PolicyValues = std::vector<std::pair<std::string, PolicyValue>>;

}  // namespace quorvel::policy
