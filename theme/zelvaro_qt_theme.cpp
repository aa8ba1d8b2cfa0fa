#include "theme/zelvaro_qt_theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace zelvaro_material_theme {
namespace {

QPointer<ZelvaroStyle>& installedStyle() {
  static QPointer<ZelvaroStyle> style;
  return style;
}

QColor faded(const ZelvaroTheme& theme, double alpha) {
  return composite(withAlpha(theme.colors.text, alpha), theme.colors.pageBackground);
}

}  // namespace

QString cssColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return QStringLiteral("rgba(%1, %2, %3, %4)")
      .arg(rgb.red())
      .arg(rgb.green())
      .arg(rgb.blue())
      .arg(rgb.alpha());
}

QPalette zelvaroPalette(const ZelvaroTheme& theme) {
  const DerivedColors& c = theme.colors;
  const ComponentColors& k = theme.components;
  QPalette palette;
  for (const QPalette::ColorGroup group :
       {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Window, k.scaffoldBackground);
    palette.setColor(group, QPalette::WindowText, k.appBarForeground);
    palette.setColor(group, QPalette::Base, c.dialogSurface);
    palette.setColor(group, QPalette::AlternateBase, c.cardSurface);
    palette.setColor(group, QPalette::Text, c.text);
    palette.setColor(group, QPalette::Button, c.dialogSurface);
    palette.setColor(group, QPalette::ButtonText, c.text);
    palette.setColor(group, QPalette::BrightText, c.onInverse);
    palette.setColor(group, QPalette::Highlight, composite(c.textSelection, c.dialogSurface));
    palette.setColor(group, QPalette::HighlightedText, c.text);
    palette.setColor(group, QPalette::ToolTipBase, k.snackBarBackground);
    palette.setColor(group, QPalette::ToolTipText, k.snackBarText);
    palette.setColor(group, QPalette::PlaceholderText, theme.inputDecoration.hintColor);
    palette.setColor(group, QPalette::Link, c.commonForeground);
    palette.setColor(group, QPalette::LinkVisited, c.commonForeground);
    palette.setColor(group, QPalette::Light, c.dialogSurface.lighter(110));
    palette.setColor(group, QPalette::Midlight, c.dialogSurface);
    palette.setColor(group, QPalette::Mid, c.outlineVariant);
    palette.setColor(group, QPalette::Dark, c.accent3);
    palette.setColor(group, QPalette::Shadow, withAlpha(QColor(0, 0, 0), 0.3));
  }
  const QColor disabledText = faded(theme, 0.38);
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                         QPalette::PlaceholderText, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  palette.setColor(QPalette::Disabled, QPalette::Highlight,
                   composite(theme.states().fill({.disabled = true}), c.dialogSurface));
  return palette;
}

QFont zelvaroFont(const ZelvaroTheme& theme) {
  const TextStyle& body = theme.textTheme.bodyMedium;
  QFont font = QFontDatabase::families().contains(body.family)
                   ? QFont(body.family)
                   : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(static_cast<int>(body.size));
  font.setWeight(static_cast<QFont::Weight>(body.weight));
  return font;
}

QString zelvaroStyleSheet(const ZelvaroTheme& theme) {
  const DerivedColors& c = theme.colors;
  const ComponentColors& k = theme.components;
  const StateColors states = theme.states();
  const auto css = [](const QColor& color) { return cssColor(color); };
  QString sheet;
  const auto rule = [&sheet](const QString& selector, const QString& body) {
    sheet += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
  };
  // Cards: frames that say so.
  rule(QStringLiteral("QFrame[zymCard=\"true\"]"),
       QStringLiteral("background-color: %1; border: none; border-radius: 15px;").arg(css(k.card)));
  rule(QStringLiteral("QFrame[zymCard=\"true\"] QLabel"),
       QStringLiteral("color: %1; background: transparent;").arg(css(k.listTileText)));
  // Dialogs, menus and sheets.
  rule(
      QStringLiteral("QDialog"),
      QStringLiteral("background-color: %1; color: %2;").arg(css(k.dialogBackground), css(c.text)));
  rule(QStringLiteral("QMenu"),
       QStringLiteral("background-color: %1; color: %2; border: 1px solid %3; padding: 4px 0;")
           .arg(css(k.menuBackground), css(k.menuButtonForeground), css(c.outlineVariant)));
  rule(QStringLiteral("QMenu::item"), QStringLiteral("padding: 6px 24px;"));
  rule(QStringLiteral("QMenu::item:selected"),
       QStringLiteral("background-color: %1;").arg(css(c.rangeSelection)));
  rule(QStringLiteral("QMenu::item:disabled"),
       QStringLiteral("color: %1;").arg(css(faded(theme, 0.38))));
  rule(QStringLiteral("QFrame[zymBottomSheet=\"true\"]"),
       QStringLiteral("background-color: %1;").arg(css(k.bottomSheet)));
  // Buttons: raised ones in the primary colour, flat (text) ones in the common foreground.
  rule(QStringLiteral("QPushButton"),
       QStringLiteral("background-color: %1; color: %2; border: none; border-radius: 4px; "
                      "padding: 6px 16px; min-height: 24px;")
           .arg(css(k.elevatedButtonBackground), css(k.elevatedButtonForeground)));
  rule(QStringLiteral("QPushButton:pressed"),
       QStringLiteral("background-color: %1;").arg(css(k.elevatedButtonBackground.darker(115))));
  rule(QStringLiteral("QPushButton:disabled"),
       QStringLiteral("background-color: %1; color: %2;")
           .arg(css(faded(theme, 0.12)), css(faded(theme, 0.38))));
  const QString textButton =
      QStringLiteral("QPushButton[flat=\"true\"], QPushButton[zymTextButton=\"true\"]");
  rule(
      textButton,
      QStringLiteral("background-color: transparent; color: %1;").arg(css(k.textButtonForeground)));
  rule(
      QStringLiteral("QPushButton[flat=\"true\"]:hover, QPushButton[zymTextButton=\"true\"]:hover"),
      QStringLiteral("background-color: %1;").arg(css(withAlpha(k.textButtonForeground, 0.08))));
  rule(QStringLiteral(
           "QPushButton[flat=\"true\"]:disabled, QPushButton[zymTextButton=\"true\"]:disabled"),
       QStringLiteral("background-color: transparent; color: %1;").arg(css(faded(theme, 0.38))));
  // Inputs.
  const zym::ZymInputTheme& input = theme.inputTheme;
  rule(QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit, QComboBox, QSpinBox, "
                      "QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit"),
       QStringLiteral("background-color: %1; color: %2; border: 1px solid %3; "
                      "border-radius: 4px; padding: 4px; selection-background-color: %4; "
                      "selection-color: %2;")
           .arg(css(theme.inputDecoration.fillColor), css(*input.textColor),
                css(*input.borderColor), css(composite(k.selection, c.dialogSurface))));
  rule(QStringLiteral("QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QComboBox:focus, "
                      "QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus, QTimeEdit:focus, "
                      "QDateTimeEdit:focus"),
       QStringLiteral("border-color: %1;").arg(css(*input.activeBorderColor)));
  rule(QStringLiteral("QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled, "
                      "QComboBox:disabled, QDateEdit:disabled, QTimeEdit:disabled"),
       QStringLiteral("color: %1;").arg(css(faded(theme, 0.38))));
  rule(QStringLiteral("QComboBox QAbstractItemView"),
       QStringLiteral("background-color: %1; color: %2;").arg(css(k.menuBackground), css(c.text)));
  // Scroll bars.
  for (const char* orientation : {"vertical", "horizontal"}) {
    const QString o = QString::fromLatin1(orientation);
    const bool vertical = o == QLatin1String("vertical");
    rule(QStringLiteral("QScrollBar:%1").arg(o),
         QStringLiteral("background: transparent; %1: 10px; margin: 0;")
             .arg(vertical ? QStringLiteral("width") : QStringLiteral("height")));
    rule(QStringLiteral("QScrollBar::handle:%1").arg(o),
         QStringLiteral("background: %1; border-radius: 4px; min-%2: 24px; margin: 2px;")
             .arg(css(withAlpha(k.scrollbarThumb, 0.6)),
                  vertical ? QStringLiteral("height") : QStringLiteral("width")));
    rule(QStringLiteral("QScrollBar::add-line:%1, QScrollBar::sub-line:%1").arg(o),
         QStringLiteral("border: none; background: none; %1: 0;")
             .arg(vertical ? QStringLiteral("height") : QStringLiteral("width")));
    rule(QStringLiteral("QScrollBar::add-page:%1, QScrollBar::sub-page:%1").arg(o),
         QStringLiteral("background: none;"));
  }
  rule(QStringLiteral("QToolTip"), QStringLiteral("background-color: %1; color: %2; border: none;")
                                       .arg(css(k.snackBarBackground), css(k.snackBarText)));
  // Snack bars that carry no colours of their own.
  rule(QStringLiteral("routing--SnackBar[themeColors=\"true\"]"),
       QStringLiteral("background-color: %1; border-radius: 4px;").arg(css(k.snackBarBackground)));
  rule(QStringLiteral("routing--SnackBar[themeColors=\"true\"] QLabel"),
       QStringLiteral("color: %1; background: transparent;").arg(css(k.snackBarText)));
  // Date picker: header in the primary colour, days in the day colours.
  rule(QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar"),
       QStringLiteral("background-color: %1;").arg(css(k.datePickerHeaderBackground)));
  rule(QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar QToolButton"),
       QStringLiteral("background-color: transparent; color: %1; border: none; padding: 4px;")
           .arg(css(k.datePickerHeaderForeground)));
  rule(QStringLiteral("QCalendarWidget QAbstractItemView:enabled"),
       QStringLiteral("background-color: %1; color: %2; selection-background-color: %3; "
                      "selection-color: %4;")
           .arg(css(k.datePickerBackground), css(states.dayForeground({})),
                css(states.dayBackground({.selected = true})),
                css(states.dayForeground({.selected = true}))));
  rule(QStringLiteral("QCalendarWidget QAbstractItemView:disabled"),
       QStringLiteral("color: %1;").arg(css(faded(theme, 0.38))));
  return sheet;
}

ZelvaroStyle::ZelvaroStyle(ZelvaroTheme theme)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), theme_(std::move(theme)) {}

void ZelvaroStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
  if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  const bool on = (option->state & (State_On | State_NoChange)) != 0;
  const ControlStates states{.selected = on, .disabled = !(option->state & State_Enabled)};
  const StateColors colors = theme_.states();
  const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (element == PE_IndicatorRadioButton) {
    painter->setPen(QPen(colors.fill(states), StateColors::kCheckBoxSideWidth));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(box);
    if (on) {
      const double inset = box.width() / 4.0;
      painter->setPen(Qt::NoPen);
      painter->setBrush(colors.fill(states));
      painter->drawEllipse(box.adjusted(inset, inset, -inset, -inset));
    }
  } else {
    painter->setPen(QPen(colors.checkBoxSide(states), StateColors::kCheckBoxSideWidth));
    painter->setBrush(colors.checkBoxFill(states));
    painter->drawRoundedRect(box, 2, 2);
    if (on) {
      painter->setPen(
          QPen(theme_.components.checkMark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->setBrush(Qt::NoBrush);
      QPainterPath mark;
      if (option->state & State_NoChange) {
        mark.moveTo(box.left() + box.width() * 0.25, box.center().y());
        mark.lineTo(box.right() - box.width() * 0.25, box.center().y());
      } else {
        mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
      }
      painter->drawPath(mark);
    }
  }
  painter->restore();
}

void applyThemeToApplication(const ZelvaroTheme& theme, QApplication& application) {
  QPointer<ZelvaroStyle>& style = installedStyle();
  if (style) {
    style->setTheme(theme);
  } else {
    // The style sheet wraps whichever style is installed; take it off while the style changes.
    application.setStyleSheet(QString());
    style = new ZelvaroStyle(theme);
    QApplication::setStyle(style);
  }
  QApplication::setFont(zelvaroFont(theme));
  QApplication::setPalette(zelvaroPalette(theme));
  application.setStyleSheet(zelvaroStyleSheet(theme));
}

QMetaObject::Connection installZelvaroTheme(QApplication& application) {
  const auto apply = [&application] {
    applyThemeToApplication(buildZelvaroMaterialTheme(zym::ControlOptions::instance()),
                            application);
  };
  apply();
  return _paletteRevision().subscribe(&application, [apply](int) { apply(); });
}

}  // namespace zelvaro_material_theme
