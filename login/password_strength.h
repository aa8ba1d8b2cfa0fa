#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace login {

// A chain of character-class and length checks over one password. Each check gives a new
// validator; the first failure's message is carried to the end of the chain.
class PasswordValidator final {
 public:
  explicit PasswordValidator(QString text) : text_(std::move(text)) {}

  [[nodiscard]] const QString& text() const { return text_; }
  [[nodiscard]] bool valid() const { return valid_; }
  // None while valid.
  [[nodiscard]] const std::optional<QString>& errorMessage() const { return errorMessage_; }

  // Length (UTF-16 code units) within the given bounds, both inclusive.
  [[nodiscard]] PasswordValidator isLength(std::optional<int> min = std::nullopt,
                                           std::optional<int> max = std::nullopt) const;
  [[nodiscard]] PasswordValidator hasCapitalLetters() const;    // A to Z
  [[nodiscard]] PasswordValidator hasLowerCaseLetters() const;  // a to z
  [[nodiscard]] PasswordValidator hasNumbers() const;           // 0 to 9
  // One of the 27 characters ! @ # $ % ^ & * ( ) _ + - = [ ] { } ; : , . < > / ? "
  [[nodiscard]] PasswordValidator hasSpecialCharacters() const;
  // How many of the four character classes the text holds (0 to 4).
  [[nodiscard]] int countCategories() const;

 private:
  [[nodiscard]] PasswordValidator checked(bool passes, const char* message) const;

  QString text_;
  bool valid_ = true;
  std::optional<QString> errorMessage_;
};

enum class PasswordStrength { veryWeak, weak, medium, strong, veryStrong };

// The word and the colour of each level, in the order of PasswordStrength. The words are the
// same in every language.
[[nodiscard]] const std::vector<QString>& passwordStrengthMessages();
[[nodiscard]] const std::vector<QColor>& passwordStrengthColors();

// At most 7 characters: very weak; 12 or more with all four classes: very strong; 10 or
// more with all four: strong; 8 or more with exactly three: medium; anything else: weak.
[[nodiscard]] PasswordStrength checkPasswordStrength(const QString& text);

// The fewest characters and character classes a new password needs.
inline constexpr int kMinPasswordLength = 8;
inline constexpr int kMinPasswordCategories = 3;

// The check of a new password: none when it is accepted, else the reason in the current
// language. A password needs at least 8 characters and three of the four classes, so no
// password the strength bar calls weak or very weak for want of length or variety is taken.
[[nodiscard]] std::optional<QString> checkPassword(const std::optional<QString>& text);

// The strength bar: a rounded bar in the level's colour and the level's word under it; blue
// grey and the "no value" text while there is no value.
class PasswordStrengthIndicator final : public QWidget {
  Q_OBJECT

 public:
  explicit PasswordStrengthIndicator(QString noValueText, QWidget* parent = nullptr);

  void setStrength(std::optional<PasswordStrength> strength);
  [[nodiscard]] std::optional<PasswordStrength> strength() const { return strength_; }
  // The word shown under the bar.
  [[nodiscard]] QString message() const;
  [[nodiscard]] QColor barColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString noValueText_;
  std::optional<PasswordStrength> strength_;
  QLabel* label_;
};

}  // namespace login
