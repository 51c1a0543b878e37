#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::net {

// The failures of network access that the HTTP client port and the cloud ports raise. Each
// text form starts with the type name, as the runtime's own network errors do, so code that
// only sees the text (logs, crash classification, offline detection) still tells them apart.

// A socket could not be opened, connected, read or written (host lookup, refused
// connection, unreachable network). Text form: "SocketException: " + message, followed by
// " (OS Error: errno = N)" when the operating system gave a code.
class SocketException : public std::runtime_error {
public:
    explicit SocketException(std::string message, std::optional<int> osErrorCode = std::nullopt);

    const std::string& message() const noexcept { return message_; }
    const std::optional<int>& osErrorCode() const noexcept { return osErrorCode_; }

private:
    std::string message_;
    std::optional<int> osErrorCode_;
};

// The HTTP protocol was broken (malformed response, connection closed mid-message).
// Text form: "HttpException: " + message.
class HttpException : public std::runtime_error {
public:
    explicit HttpException(std::string message);
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A TLS failure after the handshake. Text form: "TlsException: " + message.
class TlsException : public std::runtime_error {
public:
    explicit TlsException(std::string message);
    const std::string& message() const noexcept { return message_; }

protected:
    TlsException(std::string_view typeName, std::string message);

private:
    std::string message_;
};

// The TLS handshake failed (certificate refused, protocol mismatch).
// Text form: "HandshakeException: " + message.
class HandshakeException : public TlsException {
public:
    explicit HandshakeException(std::string message);
};

// A request of the plain HTTP client failed before a response arrived.
// Text form: "HttpClientException: " + message.
class HttpClientException : public std::runtime_error {
public:
    explicit HttpClientException(std::string message);
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// The kinds of failure of the request-level HTTP client (time-outs, bad responses...).
enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse,
    cancel,
    connectionError,
    unknown,
};

std::string_view httpFailureKindName(HttpFailureKind kind);

// A failed request of the request-level HTTP client: its kind, the response status when a
// response arrived (badResponse), and the lower-level error that caused it, if any.
// Text form: "HttpRequestFailure [" + kind + "]: " + message.
class HttpRequestFailure : public std::runtime_error {
public:
    HttpRequestFailure(HttpFailureKind kind, std::string message, std::optional<int> statusCode = std::nullopt,
                       std::exception_ptr cause = nullptr);

    HttpFailureKind kind() const noexcept { return kind_; }
    const std::string& message() const noexcept { return message_; }
    const std::optional<int>& statusCode() const noexcept { return statusCode_; }
    const std::exception_ptr& cause() const noexcept { return cause_; }

private:
    HttpFailureKind kind_;
    std::string message_;
    std::optional<int> statusCode_;
    std::exception_ptr cause_;
};

}  // namespace quorvel::net
