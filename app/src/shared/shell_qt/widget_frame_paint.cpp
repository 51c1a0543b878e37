#include "shared/shell_qt/widget_frame_paint.h"

#include <QPointer>

#include "shared/shell/frame_paint.h"

namespace quorvel::shell_qt {

Future<void> letWidgetFramePaint(QWidget& widget, Scheduler& scheduler) {
    QPointer<QWidget> window = widget.window();
    return shell::letFramePaint(scheduler, [window](std::function<void()> frameEnded) {
        if (window != nullptr && window->isVisible()) {
            window->repaint();  // synchronous: the frame has ended when this returns
        }
        frameEnded();
    });
}

}  // namespace quorvel::shell_qt
