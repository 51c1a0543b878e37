#include "app/frame_watcher.h"

#include <QEvent>
#include <QTimer>

#include <utility>

namespace quorvel::app {

FrameWatcher::FrameWatcher(QWidget* watched) : watched_(watched) {
    if (watched_) {
        watched_->installEventFilter(this);
    }
}

FrameWatcher::~FrameWatcher() {
    if (watched_) {
        watched_->removeEventFilter(this);
    }
}

void FrameWatcher::onNextFrame(std::function<void()> callback) {
    if (callback) {
        pending_.push_back(std::move(callback));
    }
}

bool FrameWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Paint && !pending_.empty()) {
        auto callbacks = std::move(pending_);
        pending_.clear();
        // After the frame that carries this paint has ended.
        QTimer::singleShot(0, this, [callbacks = std::move(callbacks)] {
            for (const auto& callback : callbacks) {
                callback();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel::app
