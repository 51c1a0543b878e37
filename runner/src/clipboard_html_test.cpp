#include "clipboard_html.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include "clipboard/cf_html.h"

namespace quorvel::runner {
namespace {

TEST(ClipboardHtml, KeepsThePayloadAndOffersPlainHtml) {
    const std::string payload = clipboard::cfHtml("<b>bold</b>");
    QMimeData mime;
    fillMimeData(mime, payload, "bold");
    EXPECT_EQ(mime.text(), "bold");
    // Other programs get the document without the offsets header.
    EXPECT_TRUE(mime.html().startsWith("<html><head>"));
    EXPECT_TRUE(mime.html().contains("<b>bold</b>"));
    EXPECT_EQ(htmlFormatFrom(mime), payload);
}

TEST(ClipboardHtml, EmptyPayloadIsOnlyTheNulByte) {
    QMimeData mime;
    fillMimeData(mime, "", "");
    EXPECT_EQ(mime.data(kHtmlFormatMimeType), QByteArray(1, '\0'));
    EXPECT_EQ(htmlFormatFrom(mime), std::string());
}

TEST(ClipboardHtml, HtmlFromAnotherProgramIsWrapped) {
    QMimeData mime;
    mime.setHtml("<i>x</i>");
    EXPECT_EQ(htmlFormatFrom(mime), clipboard::cfHtml("<i>x</i>"));
}

TEST(ClipboardHtml, NoHtmlGivesNothing) {
    QMimeData mime;
    mime.setText("plain");
    EXPECT_EQ(htmlFormatFrom(mime), std::nullopt);
}

}  // namespace
}  // namespace quorvel::runner
