#include "login/one_time_code_input.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace login {

QString zymOneTimeCodeFilter(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      digits += c;
      if (digits.size() == kOneTimeCodeLength) {
        break;
      }
    }
  }
  return digits;
}

bool isZymLoginCodeComplete(const std::optional<QString>& text) {
  static const QRegularExpression kCode(QStringLiteral("^[0-9]{6}$"));
  return text && kCode.match(*text).hasMatch();
}

OneTimeCodeInput::OneTimeCodeInput(QWidget* parent) : QWidget(parent), error_(new QLabel(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  for (int i = 0; i < kOneTimeCodeLength; ++i) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("codeDigit%1").arg(i));
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(36);
    box->setInputMethodHints(Qt::ImhDigitsOnly);
    // Pastes come through the key (eventFilter) only, so that they are taken whole.
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setAcceptDrops(false);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this,
            [this, i](const QString& edited) { boxEdited(i, edited); });
    row->addWidget(box);
    boxes_.push_back(box);
    previous_.emplace_back();
  }
  row->addStretch(1);
  column->addLayout(row);
  error_->setObjectName(QStringLiteral("codeError"));
  error_->setStyleSheet(QStringLiteral("font-size: 12px; color: #D32F2F;"));
  error_->hide();
  column->addWidget(error_);
}

QString OneTimeCodeInput::text() const {
  QString code;
  for (const QLineEdit* box : boxes_) {
    if (box->text().isEmpty()) {
      break;
    }
    code += box->text();
  }
  return code;
}

void OneTimeCodeInput::setText(const QString& text) {
  const QString digits = zymOneTimeCodeFilter(text);
  for (int i = 0; i < kOneTimeCodeLength; ++i) {
    const QString digit = i < digits.size() ? QString(digits.at(i)) : QString();
    boxes_[static_cast<size_t>(i)]->setText(digit);
    previous_[static_cast<size_t>(i)] = digit;
  }
  announce();
}

void OneTimeCodeInput::setError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
}

QString OneTimeCodeInput::error() const { return error_->text(); }

void OneTimeCodeInput::boxEdited(int index, const QString& edited) {
  // Pastes are taken whole in eventFilter, so an edit here is one key: a digit typed into
  // the box (beside the one it held), or a deletion.
  const QString before = previous_[static_cast<size_t>(index)];
  QString typed = edited;
  if (!before.isEmpty() && typed.size() > before.size()) {
    if (typed.startsWith(before)) {
      typed.remove(0, before.size());
    } else if (typed.endsWith(before)) {
      typed.chop(before.size());
    }
  }
  const QString digits = zymOneTimeCodeFilter(typed);
  if (edited.isEmpty()) {
    previous_[static_cast<size_t>(index)].clear();
  } else if (digits.isEmpty()) {
    // Not a digit: the box keeps what it had.
    boxes_[static_cast<size_t>(index)]->setText(before);
  } else {
    writeFrom(index, digits);
  }
  announce();
}

void OneTimeCodeInput::paste(int index) {
  const QString digits = zymOneTimeCodeFilter(QGuiApplication::clipboard()->text());
  if (digits.isEmpty()) {
    return;
  }
  // A whole code goes from the first box, wherever it was pasted.
  writeFrom(digits.size() == kOneTimeCodeLength ? 0 : index, digits);
  announce();
}

void OneTimeCodeInput::writeFrom(int index, const QString& digits) {
  int at = index;
  for (const QChar digit : digits) {
    if (at >= kOneTimeCodeLength) {
      break;
    }
    boxes_[static_cast<size_t>(at)]->setText(QString(digit));
    previous_[static_cast<size_t>(at)] = QString(digit);
    ++at;
  }
  boxes_[static_cast<size_t>(std::min(at, kOneTimeCodeLength - 1))]->setFocus();
}

void OneTimeCodeInput::announce() {
  const QString code = text();
  if (code == announced_) {
    return;
  }
  announced_ = code;
  emit textChanged(code);
  if (isZymLoginCodeComplete(code)) {
    emit completed(code);
  }
}

bool OneTimeCodeInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto found = std::find(boxes_.begin(), boxes_.end(), watched);
    if (found != boxes_.end() && key->matches(QKeySequence::Paste)) {
      paste(static_cast<int>(found - boxes_.begin()));
      return true;
    }
    if (found != boxes_.end() && key->key() == Qt::Key_Backspace && (*found)->text().isEmpty() &&
        found != boxes_.begin()) {
      QLineEdit* before = *(found - 1);
      before->clear();
      previous_[static_cast<size_t>(found - 1 - boxes_.begin())].clear();
      before->setFocus();
      announce();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

OneTimeCodeField::OneTimeCodeField(const QString& label, const QString& initialValue,
                                   std::function<void(const QString&)> onChanged, QWidget* parent)
    : QWidget(parent), input_(new OneTimeCodeInput(this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(label, this);
  caption->setObjectName(QStringLiteral("codeLabel"));
  column->addWidget(caption);
  column->addWidget(input_);
  input_->setText(initialValue);
  if (onChanged) {
    connect(input_, &OneTimeCodeInput::textChanged, this, std::move(onChanged));
  }
}

}  // namespace login
