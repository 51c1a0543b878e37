#include "font_families.h"

#include <QFontDatabase>

#include <algorithm>

namespace quorvel::runner {

QStringList orderFontFamilies(const QStringList& faces) {
    QStringList names;
    for (const QString& face : faces) {
        if (!face.isEmpty() && !face.startsWith(QLatin1Char('@'))) {
            names.push_back(face);
        }
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    auto last = std::unique(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) == 0;
    });
    names.erase(last, names.end());
    return names;
}

std::vector<std::string> availableFontFamilies() {
    std::vector<std::string> result;
    for (const QString& name : orderFontFamilies(QFontDatabase::families())) {
        std::string utf8 = name.toStdString();
        if (!utf8.empty()) {
            result.push_back(std::move(utf8));
        }
    }
    return result;
}

}  // namespace quorvel::runner
