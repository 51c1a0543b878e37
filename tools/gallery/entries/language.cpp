// Gallery entries of the language picker: the selector button in both forms and the sheet.
#include <memory>
#include <optional>
#include <string>

#include "gallery/gallery_registry.h"
#include "shared/language_qt/language_picker_sheet.h"
#include "shared/language_qt/language_selector_button.h"

namespace quorvel {
namespace {

// A fixed choice of German, so the sheet shows a marked row.
class GalleryLocaleChoice : public LocaleChoice {
 public:
  std::optional<std::string> locale() const override { return "de"; }
  std::string scopeLanguage() const override { return "de"; }
  void setLocale(std::string /*languageCode*/) override {}
};

LocaleChoice& galleryChoice() {
  static GalleryLocaleChoice choice;
  return choice;
}

const GalleryRegistrar kLanguageButton{
    "language_selector_button",
    [] { return std::make_unique<LanguageSelectorButton>(galleryChoice(), false); },
    GalleryWidthMode::fixed};

const GalleryRegistrar kLanguageButtonCompact{
    "language_selector_button_compact",
    [] { return std::make_unique<LanguageSelectorButton>(galleryChoice(), true); },
    GalleryWidthMode::fixed};

const GalleryRegistrar kLanguagePickerSheet{"language_picker_sheet", [] {
  auto sheet = std::make_unique<LanguagePickerSheet>(galleryChoice());
  sheet->setWindowFlags(Qt::Widget);  // rendered inside the gallery frame, not as a window
  return sheet;
}};

}  // namespace
}  // namespace quorvel
