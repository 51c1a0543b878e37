#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quorvel::cloud_local {

// The verified identity a request carries, as the server's rules see it.
struct RequestAuth {
    std::string uid;
    std::optional<std::string> email;
    bool emailVerified = false;
    // "password" or "anonymous".
    std::string signInProvider;

    bool isAnonymous() const { return signInProvider == "anonymous"; }

    friend bool operator==(const RequestAuth&, const RequestAuth&) = default;
};

// Who a request runs as: a signed-in user, nobody (a request without a valid token), or the
// server itself (callables and maintenance), which the rules do not restrict.
class Caller {
public:
    static Caller nobody() { return Caller(false, std::nullopt); }
    static Caller user(RequestAuth auth) { return Caller(false, std::move(auth)); }
    static Caller server() { return Caller(true, std::nullopt); }

    bool isServer() const { return server_; }
    // The signed-in user; nothing for nobody and for the server.
    const std::optional<RequestAuth>& auth() const { return auth_; }

    friend bool operator==(const Caller&, const Caller&) = default;

private:
    Caller(bool server, std::optional<RequestAuth> auth) : server_(server), auth_(std::move(auth)) {}

    bool server_ = false;
    std::optional<RequestAuth> auth_;
};

// Who a client's requests run as right now: its signed-in user, read at each request.
using CallerSource = std::function<Caller()>;

}  // namespace quorvel::cloud_local
