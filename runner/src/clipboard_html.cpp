#include "clipboard_html.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

#include "clipboard/cf_html.h"

namespace quorvel::runner {

void fillMimeData(QMimeData& mime, const std::string& payload, const std::string& text) {
    QByteArray block(payload.data(), static_cast<qsizetype>(payload.size()));
    block.append('\0');
    mime.setData(QString::fromLatin1(kHtmlFormatMimeType), block);
    const auto html = clipboard::htmlFromCfHtml(payload);
    mime.setHtml(QString::fromStdString(html ? *html : payload));
    mime.setText(QString::fromStdString(text));
}

std::optional<std::string> htmlFormatFrom(const QMimeData& mime) {
    const QString ours = QString::fromLatin1(kHtmlFormatMimeType);
    if (mime.hasFormat(ours)) {
        const QByteArray block = mime.data(ours);
        const auto nul = block.indexOf('\0');
        return block.left(nul < 0 ? block.size() : nul).toStdString();
    }
    if (mime.hasHtml()) {
        return clipboard::cfHtml(mime.html().toStdString());
    }
    return std::nullopt;
}

bool writeClipboardHtmlAndText(const std::string& payload, const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    auto mime = std::make_unique<QMimeData>();
    fillMimeData(*mime, payload, text);
    clipboard->setMimeData(mime.release());  // the clipboard takes ownership
    return true;
}

std::optional<std::string> readClipboardHtml() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return std::nullopt;
    }
    const QMimeData* mime = clipboard->mimeData();
    if (mime == nullptr) {
        return std::nullopt;
    }
    return htmlFormatFrom(*mime);
}

}  // namespace quorvel::runner
