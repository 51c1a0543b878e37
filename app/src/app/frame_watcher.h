#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace quorvel::app {

// Post-frame callbacks over Qt's painting: a callback registered with onNextFrame runs once,
// from the event loop right after the next paint of the watched widget has ended.
class FrameWatcher final : public QObject {
public:
    explicit FrameWatcher(QWidget* watched);
    ~FrameWatcher() override;

    void onNextFrame(std::function<void()> callback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> watched_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace quorvel::app
