#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>

#include "features/search/data/voice_search_session.h"

class QVariantAnimation;

namespace quorvel::search {

class VoiceMicrophoneCircle;

// The full-screen voice search overlay over the current screen: the microphone circle, the
// status line, "Searching..." once words were heard, and Retry / Settings / Cancel. A press
// outside the content dismisses it. The listening itself is VoiceSearchSession's.
class VoiceSearchOverlay : public QDialog {
 public:
  VoiceSearchOverlay(VoiceSearchSession::Collaborators collaborators, QWidget* parent = nullptr);
  ~VoiceSearchOverlay() override;

  // Shows the overlay over `context` and yields the recognised text, or nothing when the user
  // dismissed it or nothing was recognised.
  static std::optional<std::string> show(QWidget* context, VoiceSearchSession::Collaborators collaborators);

  // Starts the session (show() does this when the dialog opens).
  void start();
  [[nodiscard]] const std::optional<std::string>& result() const { return result_; }
  [[nodiscard]] const VoiceSearchSession& session() const { return *session_; }
  [[nodiscard]] QLabel* statusLabel() const { return status_; }
  [[nodiscard]] QLabel* searchingLabel() const { return searching_; }
  [[nodiscard]] QPushButton* retryButton() const { return retry_; }
  [[nodiscard]] QPushButton* settingsButton() const { return settings_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  [[nodiscard]] double circleDiameter() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void render();
  void closeWith(std::optional<std::string> text);

  std::unique_ptr<VoiceSearchSession> session_;
  std::optional<std::string> result_;
  QWidget* content_ = nullptr;
  VoiceMicrophoneCircle* circle_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* searching_ = nullptr;
  QPushButton* retry_ = nullptr;
  QPushButton* settings_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QVariantAnimation* pulse_ = nullptr;
};

}  // namespace quorvel::search
