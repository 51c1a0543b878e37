#include "core/review_qt/qt_review_store_gateway.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace quorvel::review_qt {

Future<bool> QtReviewStoreGateway::openUrl(const std::string& url, links::LaunchMode /*mode*/) {
    // The desktop hands every address to its registered handler; there is no in-app browser, so
    // both launch modes open the same way.
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (!address.isValid()) {
        return makeReadyFuture(scheduler_, false);
    }
    return makeReadyFuture(scheduler_, QDesktopServices::openUrl(address));
}

Future<void> QtReviewStoreGateway::openStoreListing() {
    return makeFailedFuture<void>(scheduler_, std::runtime_error("this desktop has no store listing of the application"));
}

}  // namespace quorvel::review_qt
