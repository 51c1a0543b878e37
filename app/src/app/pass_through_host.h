#pragma once

#include <QWidget>

#include <string_view>

namespace quorvel::app {

// A host of the root's chain that adds nothing on this desktop, or whose subsystem is not part
// of this build yet: it shows its child unchanged, filling itself. Named after the host it
// stands for, so the chain can be read back.
class PassThroughHost : public QWidget {
public:
    // The child is taken over (Qt parenting).
    PassThroughHost(std::string_view hostName, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }

private:
    QWidget* child_;
};

// Puts `child` into `host` so that it fills it (no margins); the host takes it over.
void fillWith(QWidget& host, QWidget* child);

}  // namespace quorvel::app
