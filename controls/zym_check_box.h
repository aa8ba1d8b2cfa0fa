#pragma once

#include <QColor>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zym {

struct ZymCheckBoxOptions final {
  std::optional<QColor> checkColor = std::nullopt;  // unset: colorMainDark
  bool disabled = false;
  int height = 44;
  std::optional<int> width = std::nullopt;
  QMargins margin = QMargins(0, 0, 0, 10);
  // Draws a radio button and never toggles by itself.
  bool radio = false;
  // Shows the new value at once after a tap; otherwise at the parent's next setValue.
  bool toggleInside = false;
  bool simple = false;  // accepted, no effect on the look
};

// A labelled check box, or a radio button. It keeps its own value from construction on; a
// tap toggles it (not in radio mode) and reports it through onPressed.
class ZymCheckBox final : public QWidget {
  Q_OBJECT

 public:
  ZymCheckBox(QString label, std::function<void(bool)> onPressed, bool value,
              ZymCheckBoxOptions options = {}, QWidget* parent = nullptr);

  [[nodiscard]] bool boxValue() const { return boxValue_; }
  // The value drawn at the moment.
  [[nodiscard]] bool shownValue() const { return shown_; }
  // What a rebuild by the parent does: show the state's value.
  void refresh();
  [[nodiscard]] QLabel* label() const { return label_; }
  // A tap on the row.
  void tap();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void draw();

  std::function<void(bool)> onPressed_ = {};
  ZymCheckBoxOptions options_;
  bool boxValue_;
  bool shown_;
  QLabel* icon_ = nullptr;
  QLabel* label_ = nullptr;
};

// A one-line (or maxLines) text field for short free texts in dialogs, with a clear icon.
class ZymTextInput final : public QWidget {
  Q_OBJECT

 public:
  struct Options final {
    std::optional<QString> label = std::nullopt;  // shown in capitals inside the empty field
    QString value = {};
    std::function<void(const QString&)> onChanged = {};
    std::optional<int> maxLines = std::nullopt;
    Qt::Alignment textAlign = Qt::AlignLeft;
    double fontSize = 16;
    QMargins margin = QMargins(0, 10, 0, 5);
    double borderRadius = 15;
  };

  explicit ZymTextInput(Options options, QWidget* parent = nullptr);

  [[nodiscard]] QLineEdit* field() const { return field_; }
  [[nodiscard]] QToolButton* clearButton() const { return clear_; }

 private:
  Options options_;
  QLineEdit* field_ = nullptr;
  QToolButton* clear_ = nullptr;
};

}  // namespace zym
