#pragma once

#include <memory>

namespace quorvel {

namespace detail {
struct KeepAliveToken;
}  // namespace detail

// Returned by Ref::keepAlive(). Dropping the link does not release it (the usual use ignores
// it); close() does, after which the auto-dispose provider may be disposed again. A rebuild of
// the provider also releases every link it made.
class KeepAliveLink {
public:
    KeepAliveLink() = default;
    explicit KeepAliveLink(std::weak_ptr<detail::KeepAliveToken> token);

    void close();
    bool isActive() const;

private:
    std::weak_ptr<detail::KeepAliveToken> token_;
};

}  // namespace quorvel
