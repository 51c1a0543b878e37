#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace quorvel {

// The first screen until the root application exists: the product name and the files and
// links the application was asked to open.
class PlaceholderRootView : public QWidget {
public:
    explicit PlaceholderRootView(QWidget* parent);

    void showFiles(const std::vector<std::string>& files);
    void showLink(const std::string& link);

private:
    QListWidget* received_ = nullptr;
};

}  // namespace quorvel
