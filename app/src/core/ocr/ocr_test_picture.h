#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

namespace quorvel::ocr_test {

// Writes a picture of black text lines on white, as a scanned page would look, and returns
// whether it was written. Needs a QGuiApplication (fonts).
inline bool writeTextPicture(const std::string& path, const std::vector<std::string>& lines, int width = 1000,
                             const char* format = "PNG") {
    constexpr int kLineHeight = 80;
    const int height = kLineHeight * static_cast<int>(lines.size() + 1);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(44);
        painter.setFont(font);
        painter.setPen(Qt::black);
        int y = kLineHeight;
        for (const std::string& line : lines) {
            painter.drawText(40, y, QString::fromStdString(line));
            y += kLineHeight;
        }
    }
    return image.save(QString::fromStdString(path), format);
}

}  // namespace quorvel::ocr_test
