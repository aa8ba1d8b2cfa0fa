#include "login/password_strength.h"

#include "l10n/app_language.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace login {
namespace {

bool containsAny(const QString& text, bool (*matches)(QChar)) {
  return std::any_of(text.begin(), text.end(), matches);
}

bool isCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isSmall(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isSpecial(QChar c) {
  static const QString kSpecial = QStringLiteral("!@#$%^&*()_+-=[]{};:,.<>/?\"");
  return kSpecial.contains(c);
}

constexpr int kBarHeight = 5;
constexpr int kGap = 5;

}  // namespace

PasswordValidator PasswordValidator::checked(bool passes, const char* message) const {
  PasswordValidator next = *this;
  // A chain that has failed stays failed, with its first message.
  if (!valid_) {
    return next;
  }
  if (!passes) {
    next.valid_ = false;
    next.errorMessage_ = QString::fromLatin1(message);
  }
  return next;
}

PasswordValidator PasswordValidator::isLength(std::optional<int> min,
                                              std::optional<int> max) const {
  const auto length = text_.size();
  const bool passes = (!min || length >= *min) && (!max || length <= *max);
  return checked(passes, "The password length does not meet the requirements");
}

PasswordValidator PasswordValidator::hasCapitalLetters() const {
  return checked(containsAny(text_, &isCapital), "The password does not contain capital letters");
}

PasswordValidator PasswordValidator::hasLowerCaseLetters() const {
  return checked(containsAny(text_, &isSmall), "The password does not contain lowercase letters");
}

PasswordValidator PasswordValidator::hasNumbers() const {
  return checked(containsAny(text_, &isDigit), "The password does not contain numbers");
}

PasswordValidator PasswordValidator::hasSpecialCharacters() const {
  return checked(containsAny(text_, &isSpecial),
                 "The password does not contain special characters");
}

int PasswordValidator::countCategories() const {
  return int(hasCapitalLetters().valid()) + int(hasLowerCaseLetters().valid()) +
         int(hasNumbers().valid()) + int(hasSpecialCharacters().valid());
}

const std::vector<QString>& passwordStrengthMessages() {
  static const std::vector<QString> messages = {QStringLiteral("Very weak"), QStringLiteral("Weak"),
                                                QStringLiteral("Medium"), QStringLiteral("Strong"),
                                                QStringLiteral("Very strong")};
  return messages;
}

const std::vector<QColor>& passwordStrengthColors() {
  static const std::vector<QColor> colors = {QColor(0xF4, 0x43, 0x36), QColor(0xFF, 0x98, 0x00),
                                             QColor(0xFF, 0xEB, 0x3B), QColor(0x4C, 0xAF, 0x50),
                                             QColor(0x69, 0xF0, 0xAE)};
  return colors;
}

PasswordStrength checkPasswordStrength(const QString& text) {
  const auto length = text.size();
  const int categories = PasswordValidator(text).countCategories();
  if (length <= 7) {
    return PasswordStrength::veryWeak;
  }
  if (length >= 12 && categories == 4) {
    return PasswordStrength::veryStrong;
  }
  if (length >= 10 && categories == 4) {
    return PasswordStrength::strong;
  }
  if (length >= 8 && categories == 3) {
    return PasswordStrength::medium;
  }
  return PasswordStrength::weak;
}

std::optional<QString> checkPassword(const std::optional<QString>& text) {
  const QString password = text.value_or(QString());
  if (password.size() >= kMinPasswordLength &&
      PasswordValidator(password).countCategories() >= kMinPasswordCategories) {
    return std::nullopt;
  }
  return l10n::AppLanguage::current().login_password_too_weak();
}

PasswordStrengthIndicator::PasswordStrengthIndicator(QString noValueText, QWidget* parent)
    : QWidget(parent), noValueText_(std::move(noValueText)), label_(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, kBarHeight + kGap, 0, 0);
  layout->addWidget(label_);
  label_->setObjectName(QStringLiteral("passwordStrengthMessage"));
  label_->setText(message());
}

void PasswordStrengthIndicator::setStrength(std::optional<PasswordStrength> strength) {
  strength_ = strength;
  label_->setText(message());
  update();
}

QString PasswordStrengthIndicator::message() const {
  return strength_ ? passwordStrengthMessages().at(static_cast<std::size_t>(*strength_))
                   : noValueText_;
}

QColor PasswordStrengthIndicator::barColor() const {
  return strength_ ? passwordStrengthColors().at(static_cast<std::size_t>(*strength_))
                   : QColor(0x60, 0x7D, 0x8B);
}

void PasswordStrengthIndicator::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath bar;
  bar.addRoundedRect(QRectF(0, 0, width(), kBarHeight), kBarHeight, kBarHeight);
  painter.fillPath(bar, barColor());
}

}  // namespace login
