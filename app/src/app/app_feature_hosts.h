#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/local_only_uploads_watcher.h"
#include "core/providers/provider_container.h"

namespace quorvel::app {

// The innermost hosts of the root's chain, around the router's page, outer to inner:
// - SkillPlatformKeepAlive: keeps the long-lived services of the run alive and shows its child
//   unchanged; in this build that is the local-only uploads watcher (the skill platform, the
//   drive client's runtime and the folder watch runtime are not part of it yet);
// - OvessaAssistantInbox and OvessaHost: the document agent's hosts, passing their child
//   through until the agent is part of this build.
// A missing page is replaced by an empty box, so the chain is always complete.
class AppFeatureHosts final : public QWidget {
public:
    // The container must outlive the hosts; `page` is taken over (Qt parenting).
    AppFeatureHosts(ProviderContainer& container, LocalOnlyUploadsWatcher::Discover discoverLocalOnly, QWidget* page,
                    QWidget* parent = nullptr);
    ~AppFeatureHosts() override;

    QWidget* page() const { return page_; }
    // Replaces the page (the old one is deleted).
    void setPage(QWidget* page);

private:
    QWidget* slot_ = nullptr;
    QPointer<QWidget> page_;
    std::unique_ptr<LocalOnlyUploadsWatcher> uploadsWatcher_;
};

}  // namespace quorvel::app
