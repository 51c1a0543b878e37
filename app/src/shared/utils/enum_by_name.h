#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/utils/debug_trace.h"

namespace quorvel {

// One value of an enumeration with the name it is stored under in files, records and settings.
template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// The values a reader accepts for one enumeration, with the enumeration's type name for traces.
template <typename E>
struct EnumValues {
    std::string_view typeName;
    std::span<const EnumEntry<E>> entries;

    // The type name the traces show: "enum" when there are no values.
    std::string_view traceTypeName() const { return entries.empty() ? std::string_view("enum") : typeName; }

    // The stored name of `value`; its number when the list does not hold it.
    std::string nameOf(E value) const {
        for (const auto& entry : entries) {
            if (entry.value == value) {
                return std::string(entry.name);
            }
        }
        return std::to_string(+static_cast<std::underlying_type_t<E>>(value));
    }

    // The value stored under exactly `name` (case-sensitive).
    std::optional<E> find(std::string_view name) const {
        for (const auto& entry : entries) {
            if (entry.name == name) {
                return entry.value;
            }
        }
        return std::nullopt;
    }
};

// The value whose name equals `name` exactly, else `fallback`. An absent or empty name falls
// back silently; an unknown one writes a debug trace naming `context` (the reader's source).
template <typename E>
E enumByNameOrDefault(const EnumValues<E>& values, std::optional<std::string_view> name, E fallback,
                      std::string_view context, const DebugTraceSink& trace = debugTraceSink()) {
    if (!name || name->empty()) {
        return fallback;
    }
    if (const auto found = values.find(*name)) {
        return *found;
    }
    trace("enumByNameOrDefault: \"" + std::string(*name) + "\" is not a " + std::string(values.traceTypeName()) +
          " \u2014 falling back to " + values.nameOf(fallback) + " (" + std::string(context) + ")");
    return fallback;
}

// The value whose name equals `name` exactly, else nothing; an unknown non-empty name writes a
// debug trace naming `context`.
template <typename E>
std::optional<E> enumByNameOrNull(const EnumValues<E>& values, std::optional<std::string_view> name,
                                  std::string_view context, const DebugTraceSink& trace = debugTraceSink()) {
    if (!name || name->empty()) {
        return std::nullopt;
    }
    if (const auto found = values.find(*name)) {
        return found;
    }
    trace("enumByNameOrNull: \"" + std::string(*name) + "\" is not a " + std::string(values.traceTypeName()) + " (" +
          std::string(context) + ")");
    return std::nullopt;
}

}  // namespace quorvel
