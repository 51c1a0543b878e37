#include "app/pass_through_host.h"

#include <QString>
#include <QVBoxLayout>

namespace quorvel::app {

void fillWith(QWidget& host, QWidget* child) {
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child != nullptr) {
        layout->addWidget(child);
    }
}

PassThroughHost::PassThroughHost(std::string_view hostName, QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
    setObjectName(QString::fromUtf8(hostName.data(), static_cast<qsizetype>(hostName.size())));
    fillWith(*this, child);
}

}  // namespace quorvel::app
