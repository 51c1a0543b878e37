#include "cloud/net_errors.h"

#include <utility>

namespace quorvel::net {

namespace {

std::string socketText(const std::string& message, const std::optional<int>& osErrorCode) {
    std::string text = "SocketException: " + message;
    if (osErrorCode) {
        text += " (OS Error: errno = " + std::to_string(*osErrorCode) + ")";
    }
    return text;
}

}  // namespace

SocketException::SocketException(std::string message, std::optional<int> osErrorCode)
    : std::runtime_error(socketText(message, osErrorCode)), message_(std::move(message)), osErrorCode_(osErrorCode) {}

HttpException::HttpException(std::string message)
    : std::runtime_error("HttpException: " + message), message_(std::move(message)) {}

TlsException::TlsException(std::string message) : TlsException("TlsException", std::move(message)) {}

TlsException::TlsException(std::string_view typeName, std::string message)
    : std::runtime_error(std::string(typeName) + ": " + message), message_(std::move(message)) {}

HandshakeException::HandshakeException(std::string message) : TlsException("HandshakeException", std::move(message)) {}

HttpClientException::HttpClientException(std::string message)
    : std::runtime_error("HttpClientException: " + message), message_(std::move(message)) {}

std::string_view httpFailureKindName(HttpFailureKind kind) {
    switch (kind) {
    case HttpFailureKind::connectionTimeout:
        return "connectionTimeout";
    case HttpFailureKind::sendTimeout:
        return "sendTimeout";
    case HttpFailureKind::receiveTimeout:
        return "receiveTimeout";
    case HttpFailureKind::badCertificate:
        return "badCertificate";
    case HttpFailureKind::badResponse:
        return "badResponse";
    case HttpFailureKind::cancel:
        return "cancel";
    case HttpFailureKind::connectionError:
        return "connectionError";
    case HttpFailureKind::unknown:
        return "unknown";
    }
    return "unknown";
}

HttpRequestFailure::HttpRequestFailure(HttpFailureKind kind, std::string message, std::optional<int> statusCode,
                                       std::exception_ptr cause)
    : std::runtime_error("HttpRequestFailure [" + std::string(httpFailureKindName(kind)) + "]: " + message),
      kind_(kind),
      message_(std::move(message)),
      statusCode_(statusCode),
      cause_(std::move(cause)) {}

}  // namespace quorvel::net
