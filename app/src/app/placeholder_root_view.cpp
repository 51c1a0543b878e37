#include "app/placeholder_root_view.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace quorvel {

PlaceholderRootView::PlaceholderRootView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    auto* title = new QLabel(QStringLiteral("Quorvel"), this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 2.5);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Your document workspace"), this);
    layout->addWidget(subtitle);
    received_ = new QListWidget(this);
    received_->setObjectName(QStringLiteral("receivedFiles"));
    layout->addWidget(received_, 1);
}

void PlaceholderRootView::showFiles(const std::vector<std::string>& files) {
    for (const auto& file : files) {
        received_->addItem(QString::fromStdString(file));
    }
}

void PlaceholderRootView::showLink(const std::string& link) {
    received_->addItem(QString::fromStdString(link));
}

}  // namespace quorvel
