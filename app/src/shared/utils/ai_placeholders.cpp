#include "shared/utils/ai_placeholders.h"

namespace quorvel {
namespace {

struct PlaceholderRow {
    std::string_view code;
    std::string_view yourName;
    std::string_view addMetric;
};

constexpr std::array<PlaceholderRow, AiPlaceholders::kLanguageCount> kRows{{
    {"en", "[YOUR NAME]", "[add metric]"},
    {"ar", "[اسمك]", "[أضف رقمًا]"},
    {"cs", "[VAŠE JMÉNO]", "[doplňte údaj]"},
    {"da", "[DIT NAVN]", "[tilføj nøgletal]"},
    {"de", "[IHR NAME]", "[Kennzahl ergänzen]"},
    {"es", "[TU NOMBRE]", "[añade una métrica]"},
    {"fi", "[NIMESI]", "[lisää tunnusluku]"},
    {"fr", "[VOTRE NOM]", "[ajouter un indicateur]"},
    {"hi", "[आपका नाम]", "[मेट्रिक जोड़ें]"},
    {"id", "[NAMA ANDA]", "[tambahkan angka]"},
    {"it", "[IL TUO NOME]", "[aggiungi una metrica]"},
    {"ja", "[お名前]", "[数値を追加]"},
    {"ko", "[이름]", "[수치 추가]"},
    {"nb", "[NAVNET DITT]", "[legg til nøkkeltall]"},
    {"nl", "[JE NAAM]", "[voeg een kengetal toe]"},
    {"pl", "[TWOJE IMIĘ]", "[dodaj wskaźnik]"},
    {"pt", "[SEU NOME]", "[adicione uma métrica]"},
    {"ru", "[ВАШЕ ИМЯ]", "[добавьте показатель]"},
    {"sv", "[DITT NAMN]", "[lägg till nyckeltal]"},
    {"th", "[ชื่อของคุณ]", "[เพิ่มตัวเลข]"},
    {"tr", "[ADINIZ]", "[metrik ekleyin]"},
    {"uk", "[ВАШЕ ІМ\u2019Я]", "[додайте показник]"},
    {"vi", "[TÊN CỦA BẠN]", "[thêm số liệu]"},
    {"zh", "[您的姓名]", "[补充数据]"},
}};

const PlaceholderRow& rowFor(std::optional<std::string_view> languageCode) {
    if (languageCode) {
        for (const auto& row : kRows) {
            if (row.code == *languageCode) {
                return row;
            }
        }
    }
    return kRows.front();
}

}  // namespace

std::string_view AiPlaceholders::yourName(std::optional<std::string_view> languageCode) {
    return rowFor(languageCode).yourName;
}

std::string_view AiPlaceholders::addMetric(std::optional<std::string_view> languageCode) {
    return rowFor(languageCode).addMetric;
}

const std::array<std::string_view, AiPlaceholders::kLanguageCount>& AiPlaceholders::supportedLanguageCodes() {
    static const std::array<std::string_view, kLanguageCount> codes = [] {
        std::array<std::string_view, kLanguageCount> out{};
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            out[i] = kRows[i].code;
        }
        return out;
    }();
    return codes;
}

}  // namespace quorvel
