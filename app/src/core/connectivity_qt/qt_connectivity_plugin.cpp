#include "core/connectivity_qt/qt_connectivity_plugin.h"

#include <QNetworkInformation>
#include <QObject>

#include <utility>

namespace quorvel {

namespace {

QtReachability fromQt(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
        case QNetworkInformation::Reachability::Disconnected:
            return QtReachability::disconnected;
        case QNetworkInformation::Reachability::Local:
            return QtReachability::local;
        case QNetworkInformation::Reachability::Site:
            return QtReachability::site;
        case QNetworkInformation::Reachability::Online:
            return QtReachability::online;
        case QNetworkInformation::Reachability::Unknown:
            break;
    }
    return QtReachability::unknown;
}

// The loaded backend, or null. Qt keeps one instance per process.
QNetworkInformation* reachabilityBackend() {
    QNetworkInformation* information = QNetworkInformation::instance();
    if (information == nullptr && QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        information = QNetworkInformation::instance();
    }
    if (information != nullptr && !information->supports(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    return information;
}

}  // namespace

ConnectionKinds connectionKindsForReachability(QtReachability reachability) {
    switch (reachability) {
        case QtReachability::disconnected:
            return {ConnectionKind::none};
        case QtReachability::local:
        case QtReachability::site:
        case QtReachability::online:
            return {ConnectionKind::other};
        case QtReachability::unknown:
            break;
    }
    return {};
}

QtConnectivityPlugin::QtConnectivityPlugin(Scheduler& scheduler)
    : scheduler_(scheduler), changes_(scheduler), context_(std::make_unique<QObject>()) {
    QNetworkInformation* information = reachabilityBackend();
    hasBackend_ = information != nullptr;
    if (information != nullptr) {
        lastReport_ = connectionKindsForReachability(fromQt(information->reachability()));
        QObject::connect(information, &QNetworkInformation::reachabilityChanged, context_.get(),
                         [this](QNetworkInformation::Reachability reachability) {
                             onReachability(fromQt(reachability));
                         });
    }
}

QtConnectivityPlugin::~QtConnectivityPlugin() = default;

Future<ConnectionKinds> QtConnectivityPlugin::checkConnectivity() {
    QNetworkInformation* information = hasBackend_ ? QNetworkInformation::instance() : nullptr;
    if (information == nullptr) {
        return makeReadyFuture(scheduler_, ConnectionKinds{});
    }
    return makeReadyFuture(scheduler_, connectionKindsForReachability(fromQt(information->reachability())));
}

Stream<ConnectionKinds> QtConnectivityPlugin::connectivityChanges() {
    return changes_.stream();
}

void QtConnectivityPlugin::onReachability(QtReachability reachability) {
    ConnectionKinds report = connectionKindsForReachability(reachability);
    if (lastReport_ == report) {
        return;
    }
    lastReport_ = report;
    changes_.add(std::move(report));
}

}  // namespace quorvel
