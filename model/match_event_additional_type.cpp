#include "model/match_event_additional_type.h"

#include "model/enums/enum_localization.h"

namespace model {

namespace {

using enum_localization::EnumNames;

std::shared_ptr<MatchEventAdditionalType> named(std::shared_ptr<MatchEventAdditionalType> record,
                                                const EnumNames& names, const char* icon) {
  record->setName(enum_localization::nameOf(names));
  record->setIconPath(QString::fromLatin1(icon));
  return record;
}

}  // namespace

MatchEventAdditionalType::MatchEventAdditionalType() = default;
MatchEventAdditionalType::~MatchEventAdditionalType() = default;

// Names in English, Malay, Russian, Thai.
std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::coolMoment() {
  return named(MatchEventAdditionalTypeGenerated::coolMoment(),
               {"Dangerous moment", "Peluang berbahaya", "Опасный момент", "โอกาสอันตราย"},
               "assets/images/additional_coolmoment.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::ballTake() {
  return named(MatchEventAdditionalTypeGenerated::ballTake(),
               {"Ball take", "Rampasan bola", "Прием мяча", ""},
               "assets/images/additional_balltake.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::tackle() {
  return named(MatchEventAdditionalTypeGenerated::tackle(),
               {"Tackle", "Tekel", "Отбор, Подкат", ""}, "assets/images/additional_tackle.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::dribbling() {
  return named(MatchEventAdditionalTypeGenerated::dribbling(),
               {"Dribbling", "Dribel", "Обводка", ""}, "assets/images/additional_dribbling.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::offside() {
  return named(MatchEventAdditionalTypeGenerated::offside(),
               {"Offside", "Ofsaid", "Офсайд", "ล้ำหน้า"}, "assets/images/additional_offside.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::cornerKick() {
  return named(MatchEventAdditionalTypeGenerated::cornerKick(),
               {"Corner kick", "Sepakan sudut", "Угловой", ""},
               "assets/images/additional_cornerkick.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::save() {
  return named(MatchEventAdditionalTypeGenerated::save(), {"Save", "Penyelamatan", "Сейв", ""},
               "assets/images/additional_save.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::shotOnGoal() {
  return named(MatchEventAdditionalTypeGenerated::shotOnGoal(),
               {"Shot on goal", "Rembatan ke gawang", "Удар в створ", ""},
               "assets/images/additional_shot.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::shot() {
  return named(MatchEventAdditionalTypeGenerated::shot(),
               {"Shot", "Rembatan", "Удар по воротам", ""},
               "assets/images/additional_shotongoal.svg");
}

std::shared_ptr<MatchEventAdditionalType> MatchEventAdditionalType::pass() {
  return named(MatchEventAdditionalTypeGenerated::pass(), {"Pass", "Hantaran", "Пас", ""},
               "assets/images/additional_pass.svg");
}

}  // namespace model
