#pragma once

// The vocabulary shared by the router engine, the route tables, deep links and destinations.
// Everything here is Qt-free: a route resolves to a ScreenSpec, which the Qt adapter turns into a
// widget (or a placeholder while the screen's feature does not exist yet).

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::router {

// The in-memory object a navigating caller hands over beside the location. It is either a plain
// value in the stored form of the route extra codec (null, bool, number, text, list, text-keyed
// map — held as JSON) or a typed object of a feature (a document, a viewer source, …) held by
// shared pointer. Typed objects never survive restoration; plain values do.
class RouteExtra {
public:
    RouteExtra() = default;
    static RouteExtra plain(nlohmann::json value) {
        RouteExtra extra;
        extra.plain_ = std::move(value);
        extra.identity_ = std::make_shared<const char>('\0');
        return extra;
    }
    template <typename T>
    static RouteExtra object(std::shared_ptr<const T> value) {
        RouteExtra extra;
        extra.identity_ = value;
        extra.object_ = std::move(value);
        return extra;
    }

    bool isNone() const { return plain_.is_null() && !object_.has_value(); }
    // The plain value; null when the extra is a typed object or none.
    const nlohmann::json& plainValue() const { return plain_; }
    // The typed object when it is a T, else null.
    template <typename T>
    std::shared_ptr<const T> as() const {
        if (const auto* held = std::any_cast<std::shared_ptr<const T>>(&object_)) {
            return *held;
        }
        return nullptr;
    }
    bool hasObject() const { return object_.has_value(); }

    // Whether both are the same extra object: copies of one RouteExtra are identical, two extras
    // built separately from equal values are not. Booleans and numbers compare by value (they
    // have no identity of their own), and so do two absent extras.
    bool isIdenticalTo(const RouteExtra& other) const {
        if (isNone() || other.isNone()) {
            return isNone() && other.isNone();
        }
        if (!object_.has_value() && !other.object_.has_value() && (plain_.is_boolean() || plain_.is_number())) {
            return plain_ == other.plain_;
        }
        return identity_ == other.identity_;
    }

private:
    nlohmann::json plain_;  // null when absent
    std::any object_;       // std::shared_ptr<const T> of a typed object
    // Shared by copies; tells one navigation's extra from an equal one built for another.
    std::shared_ptr<const void> identity_;
};

// What the router knows about one navigation: the location and what matched it.
struct RouteState {
    std::string location;         // full location text as navigated: path, query, fragment
    std::string path;             // the location's path as written (percent-encoding kept)
    std::string query;            // the query text without "?"
    // Query parameters, decoded; a key given more than once keeps its last value, as URI query
    // maps do; queryParametersAll keeps every value in order.
    std::map<std::string, std::string> queryParameters;
    std::map<std::string, std::vector<std::string>> queryParametersAll;
    std::string matchedLocation;  // the path as matched (no query)
    std::string pattern;          // the full pattern of the matched route, such as "/cv/:id"; empty when none
    std::string name;             // the matched route's name; empty when none
    std::map<std::string, std::string> pathParameters;  // decoded values
    RouteExtra extra;
    std::string fragment;  // the location's fragment without "#"
    // Why this state shows the error screen (no route matched, a redirect loop or limit, an
    // unparsable location, a failing route redirect); empty for a matched route.
    std::string error;
    // Identity of the page on the router's stack that shows this state; 0 before it is placed.
    std::uint64_t pageKey = 0;
};

// The screen a route builds, described headlessly: the screen's type name as the route tables
// give it (such as "LoginScreen"), its inputs as name/value texts in table order, and the wrappers
// around it from outside in (such as "RouteReadyMark:login", "restoringShell", "deferred:loginScreenLib").
struct ScreenSpec {
    std::string screen;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::vector<std::string> wrappers;
    // A typed input object forwarded to the screen (for example the viewer source); optional.
    std::any object;

    bool operator==(const ScreenSpec& other) const {
        return screen == other.screen && parameters == other.parameters && wrappers == other.wrappers;
    }
};

using RouteBuilder = std::function<ScreenSpec(const RouteState&)>;
// A redirect answers the location to go to instead, or nothing to proceed.
using RouteRedirect = std::function<std::optional<std::string>(const RouteState&)>;

// One row of the route table. Order matters: the first route whose pattern matches wins.
struct RouteDef {
    std::string path;  // pattern; ":name" matches exactly one non-empty segment
    std::string name;  // route name, unique across the table
    RouteBuilder builder;
    RouteRedirect redirect;  // optional route redirect, run after the global redirect
};

}  // namespace quorvel::router
