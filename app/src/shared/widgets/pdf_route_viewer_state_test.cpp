#include "shared/widgets/pdf_route_viewer_state.h"

#include <gtest/gtest.h>

namespace quorvel::widgets {
namespace {

const auto kExists = [](const std::string&) { return true; };
const auto kGone = [](const std::string&) { return false; };

TEST(PdfRouteViewerState, ChoosesTheMessageForTheSource) {
  EXPECT_EQ(PdfRouteViewerState().view(kExists), PdfRouteView::noSource);
  EXPECT_EQ(PdfRouteViewerState("").view(kExists), PdfRouteView::noSource);
  EXPECT_EQ(PdfRouteViewerState("/tmp/a.pdf").view(kGone), PdfRouteView::fileGone);
  EXPECT_EQ(PdfRouteViewerState("https://x.test/a.pdf").view(kGone), PdfRouteView::document);
  EXPECT_EQ(PdfRouteViewerState("/tmp/a.pdf").view(kExists), PdfRouteView::document);
  EXPECT_EQ(pdfRouteMessageKey(PdfRouteView::noSource), "pdfRouteNoSource");
  EXPECT_EQ(pdfRouteMessageKey(PdfRouteView::fileGone), "pdfRouteFileGone");
  EXPECT_EQ(pdfRouteMessageKey(PdfRouteView::loadFailed), "pdfRouteLoadFailed");
  EXPECT_EQ(pdfRouteMessageKey(PdfRouteView::document), "");
}

TEST(PdfRouteViewerState, ANewSourceIsTriedAfterAFailureButTheSameOneIsNot) {
  PdfRouteViewerState state("/tmp/a.pdf");
  state.markFailed();
  EXPECT_EQ(state.view(kExists), PdfRouteView::loadFailed);
  state.setSource(std::string("/tmp/a.pdf"));
  EXPECT_EQ(state.view(kExists), PdfRouteView::loadFailed);
  state.setSource(std::string("/tmp/b.pdf"));
  EXPECT_FALSE(state.failed());
  EXPECT_EQ(state.view(kExists), PdfRouteView::document);
}

TEST(EmailVerificationBannerState, StartsIdle) {
  const EmailVerificationBannerState state;
  EXPECT_FALSE(state.sending || state.sent || state.checking || state.pollTimerActive);
  EXPECT_EQ(state.pollCount, 0);
}

}  // namespace
}  // namespace quorvel::widgets
