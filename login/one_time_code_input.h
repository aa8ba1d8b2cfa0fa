#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace login {

// Codes sent by e-mail or SMS: six ASCII digits.
inline constexpr int kOneTimeCodeLength = 6;

// An edit as every code input takes it: the digits 0 to 9 only, at most the first six.
[[nodiscard]] QString zymOneTimeCodeFilter(const QString& text);
// Exactly six ASCII digits, nothing else; false for none.
[[nodiscard]] bool isZymLoginCodeComplete(const std::optional<QString>& text);

// The one-time code input: six digit boxes. Typing a digit fills the box and moves on; a
// pasted text leaves its digits only, at most six, starting at the first box when it holds
// a whole code and at the box pasted into otherwise; backspace in
// an empty box clears the one before it. Letters never get in. Says every change of the
// code and, separately, when all six boxes are filled.
class OneTimeCodeInput final : public QWidget {
  Q_OBJECT

 public:
  explicit OneTimeCodeInput(QWidget* parent = nullptr);

  // The digits of the boxes from the first up to the first empty one.
  [[nodiscard]] QString text() const;
  // Filtered as an edit is.
  void setText(const QString& text);
  [[nodiscard]] QLineEdit* box(int index) const { return boxes_.at(static_cast<size_t>(index)); }
  // Shows `error` under the boxes; an empty text hides it.
  void setError(const QString& error);
  [[nodiscard]] QString error() const;

 signals:
  void textChanged(const QString& code);
  void completed(const QString& code);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void boxEdited(int index, const QString& edited);
  void paste(int index);
  // Writes the digits into the boxes from `index` on (what does not fit is dropped), then
  // focuses the box after the last one written.
  void writeFrom(int index, const QString& digits);
  void announce();

  std::vector<QLineEdit*> boxes_;
  // The box contents before the current edit, to tell a typed digit from the one it replaces.
  std::vector<QString> previous_;
  QLabel* error_;
  QString announced_;
};

// The labelled code input of other screens (profile confirmations): the label above the
// boxes, the initial value, and the change callback after every change. No check of its own.
class OneTimeCodeField final : public QWidget {
  Q_OBJECT

 public:
  OneTimeCodeField(const QString& label, const QString& initialValue,
                   std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

  [[nodiscard]] OneTimeCodeInput* input() const { return input_; }

 private:
  OneTimeCodeInput* input_;
};

}  // namespace login
