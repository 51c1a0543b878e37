#include "app/app_feature_hosts.h"

#include <QLayout>
#include <QVBoxLayout>

#include <utility>

#include "app/pass_through_host.h"

namespace quorvel::app {

AppFeatureHosts::AppFeatureHosts(ProviderContainer& container, LocalOnlyUploadsWatcher::Discover discoverLocalOnly,
                                 QWidget* page, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("AppFeatureHosts"));
    slot_ = new QWidget();
    slot_->setObjectName(QStringLiteral("AppFeatureHostsPage"));
    fillWith(*slot_, nullptr);
    auto* agent = new PassThroughHost("OvessaHost", slot_);
    auto* inbox = new PassThroughHost("OvessaAssistantInbox", agent);
    auto* keepAlive = new PassThroughHost("SkillPlatformKeepAlive", inbox);
    fillWith(*this, keepAlive);
    uploadsWatcher_ = std::make_unique<LocalOnlyUploadsWatcher>(container, std::move(discoverLocalOnly));
    setPage(page);
}

AppFeatureHosts::~AppFeatureHosts() = default;

void AppFeatureHosts::setPage(QWidget* page) {
    if (page == nullptr) {
        page = new QWidget();
        page->setObjectName(QStringLiteral("EmptyPage"));
    }
    if (page_ != nullptr) {
        slot_->layout()->removeWidget(page_);
        delete page_.data();
    }
    page_ = page;
    slot_->layout()->addWidget(page);
}

}  // namespace quorvel::app
