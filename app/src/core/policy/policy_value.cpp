#include "core/policy/policy_value.h"

namespace quorvel::policy {

PolicyValue PolicyValue::text(std::string value) {
    PolicyValue result(Kind::text);
    result.text_ = std::move(value);
    return result;
}

PolicyValue PolicyValue::integer(std::int64_t value) {
    PolicyValue result(Kind::integer);
    result.integer_ = value;
    return result;
}

PolicyValue PolicyValue::boolean(bool value) {
    PolicyValue result(Kind::boolean);
    result.boolean_ = value;
    return result;
}

PolicyValue PolicyValue::list(std::vector<PolicyValue> items) {
    PolicyValue result(Kind::list);
    result.items_ = std::move(items);
    return result;
}

PolicyValue PolicyValue::unsupported(std::string typeName) {
    PolicyValue result(Kind::unsupported);
    result.text_ = std::move(typeName);
    return result;
}

std::optional<std::int64_t> PolicyValue::asInteger() const {
    if (kind_ != Kind::integer) {
        return std::nullopt;
    }
    return integer_;
}

std::optional<bool> PolicyValue::asBoolean() const {
    if (kind_ != Kind::boolean) {
        return std::nullopt;
    }
    return boolean_;
}

const std::string& PolicyValue::unsupportedType() const {
    static const std::string none;
    return kind_ == Kind::unsupported ? text_ : none;
}

}  // namespace quorvel::policy
