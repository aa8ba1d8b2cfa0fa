#include "model/match_texts.h"

#include "model/enums/enum_localization.h"

#include <array>

namespace model {

namespace {

using enum_localization::EnumNames;

// English, Malay, Russian, Thai (EnumNames order).
constexpr std::array<EnumNames, 24> kTexts{{
    {"Tour", "Pusingan", "Тур", "การท่องเที่ยว"},
    {"Round", "Pusingan", "Раунд", "กลม"},
    {"match", "perlawanan", "матч", "แมตช์"},
    {"Tournament Team", "Pasukan kejohanan", "Участник турнира", "ทีมทัวร์นาเมนต์"},
    {"Home", "Tuan rumah", "Хозяева", "บ้าน"},
    {"Away", "Pelawat", "Гости", "ห่างออกไป"},
    {"Open", "Buka", "Open", ""},
    {"Empty match", "Perlawanan kosong", "Пустой матч", "การแข่งขันที่ว่างเปล่า"},
    {"tech", "tek.", "тех", "เทค"},
    {"pen", "pen", "пен", "ปากกา"},
    {"match for ", "perlawanan untuk tempat ke-", "матч за ", "จับคู่"},
    {" place", "", " место", "สถานที่"},
    {"match for ", "perlawanan untuk tempat ", "матч за ", "จับคู่"},
    {" places", "", " места", "สถานที่"},
    {"Field %1", "Padang %1", "Поле %1", "Field %1"},
    {"min", "min", "мин.", "นาที"},
    {"Empty event", "Empty event", "Пустое событие", "Empty event"},
    {"The goalscorer and assistant must be different players.",
     "The goalscorer and assistant must be different players.",
     "Автор гола и ассистент не могут быть одним и тем же игроком.",
     "The goalscorer and assistant must be different players."},
    {"Winner", "Pemenang", "Победитель", "ผู้ชนะ"},
    {"Loser", "Pihak yang kalah", "Проигравший", "คนขี้แพ้"},
    {"Could not load the stage matches and progression rules. Please try again.",
     "Could not load the stage matches and progression rules. Please try again.",
     "Could not load the stage matches and progression rules. Please try again.",
     "Could not load the stage matches and progression rules. Please try again."},
    {"The playoff match has no round or match number. Select them before saving so progression "
     "rules can identify this match.",
     "The playoff match has no round or match number. Select them before saving so progression "
     "rules can identify this match.",
     "The playoff match has no round or match number. Select them before saving so progression "
     "rules can identify this match.",
     "The playoff match has no round or match number. Select them before saving so progression "
     "rules can identify this match."},
    {"The round or other match settings changed while loading. Please save again.",
     "The round or other match settings changed while loading. Please save again.",
     "The round or other match settings changed while loading. Please save again.",
     "The round or other match settings changed while loading. Please save again."},
    {"Match number %1 is already taken in this round; the match was given number %2.",
     "Match number %1 is already taken in this round; the match was given number %2.",
     "Match number %1 is already taken in this round; the match was given number %2.",
     "Match number %1 is already taken in this round; the match was given number %2."},
}};

}  // namespace

QString matchText(MatchText text) {
  return enum_localization::nameOf(kTexts.at(static_cast<std::size_t>(text)));
}

QString placeMatchText(int place) {
  return matchText(MatchText::placeMatchPrefix) + QString::number(place) +
         matchText(MatchText::placeMatchSuffix);
}

QString placesMatchText(int first, int last) {
  return matchText(MatchText::placesMatchPrefix) + QString::number(first) + QLatin1Char('-') +
         QString::number(last) + matchText(MatchText::placesMatchSuffix);
}

}  // namespace model
