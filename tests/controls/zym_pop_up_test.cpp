#include "controls/zym_pop_up.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using zym::ZymBeforeConfirmCheck;
using zym::ZymPopUp;
using zym::ZymPopUpOptions;

ZymBeforeConfirmCheck check(std::function<void()> body) {
  return std::make_shared<const std::function<void()>>(std::move(body));
}

bool closed(const ZymPopUp& popUp) { return popUp.result() == QDialog::Accepted; }

TEST(ZymPopUpTest, ChecksRunInOrderBeforeConfirm) {
  std::vector<QString> log;
  ZymPopUpOptions options;
  options.onConfirm = [&log] { log.push_back(QStringLiteral("confirm")); };
  auto* content = new QLabel(QStringLiteral("content"));
  options.contentTop = content;
  ZymPopUp popUp(options);

  const auto first = check([&log] { log.push_back(QStringLiteral("first")); });
  const auto second = check([&log] { log.push_back(QStringLiteral("second")); });
  const auto dropped = check([&log] { log.push_back(QStringLiteral("dropped")); });
  EXPECT_TRUE(ZymPopUp::registerBeforeConfirm(content, first));
  EXPECT_TRUE(ZymPopUp::registerBeforeConfirm(content, first));
  EXPECT_TRUE(ZymPopUp::registerBeforeConfirm(content, second));
  const auto unregister = ZymPopUp::registerBeforeConfirm(content, dropped);
  EXPECT_EQ(popUp.beforeConfirmCount(), 3U);
  unregister();
  EXPECT_EQ(popUp.beforeConfirmCount(), 2U);

  EXPECT_TRUE(ZymPopUp::confirmOf(content));
  EXPECT_EQ(log, (std::vector<QString>{"first", "second", "confirm"}));
  EXPECT_TRUE(closed(popUp));
  EXPECT_FALSE(popUp.value().isValid());
}

TEST(ZymPopUpTest, ThrowingCheckKeepsItOpen) {
  std::vector<QString> log;
  ZymPopUpOptions options;
  options.onConfirm = [&log] { log.push_back(QStringLiteral("confirm")); };
  auto* content = new QLabel;
  options.contentTop = content;
  ZymPopUp popUp(options);
  (void)ZymPopUp::registerBeforeConfirm(content, check([] { throw std::runtime_error("no"); }));
  (void)ZymPopUp::registerBeforeConfirm(content,
                                        check([&log] { log.push_back(QStringLiteral("later")); }));
  EXPECT_THROW((void)ZymPopUp::confirmOf(content), std::runtime_error);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(closed(popUp));
  // The confirm button swallows the refusal instead of throwing into the event loop.
  popUp.rightButton()->click();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(closed(popUp));
}

TEST(ZymPopUpTest, ButtonsAndOptions) {
  QWidget outside;
  EXPECT_FALSE(ZymPopUp::confirmOf(&outside));
  EXPECT_FALSE(ZymPopUp::registerBeforeConfirm(&outside, check([] {})));

  {  // No onConfirm: the check mark does nothing.
    auto* content = new QLabel;
    ZymPopUpOptions options;
    options.contentTop = content;
    ZymPopUp popUp(options);
    popUp.rightButton()->click();
    EXPECT_FALSE(closed(popUp));
    EXPECT_FALSE(ZymPopUp::confirmOf(content));
  }
  {  // The close button cancels and closes; onConfirm never runs.
    int cancelled = 0;
    bool confirmed = false;
    ZymPopUpOptions options;
    options.showCloseButton = true;
    options.onCancel = [&cancelled] { ++cancelled; };
    options.onConfirm = [&confirmed] { confirmed = true; };
    ZymPopUp popUp(options);
    EXPECT_EQ(popUp.rightButton()->accessibleName(), QStringLiteral("close"));
    popUp.rightButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(closed(popUp));
  }
  {  // popOnConfirm false: open after onConfirm.
    int confirmed = 0;
    ZymPopUpOptions options;
    options.popOnConfirm = false;
    options.onConfirm = [&confirmed] { ++confirmed; };
    ZymPopUp popUp(options);
    popUp.rightButton()->click();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(closed(popUp));
  }
  {  // Back with onCancel leaves closing to it; without, closes with false.
    int cancelled = 0;
    ZymPopUpOptions options;
    options.onCancel = [&cancelled] { ++cancelled; };
    ZymPopUp popUp(options);
    popUp.backButton()->click();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(closed(popUp));
    ZymPopUp plain(ZymPopUpOptions{});
    plain.backButton()->click();
    EXPECT_TRUE(closed(plain));
    EXPECT_EQ(plain.value(), QVariant(false));
  }
  {  // Width: 640 at most, or exactly the given width; contentTop wins over getContent.
    auto* top = new QLabel(QStringLiteral("top"));
    bool built = false;
    ZymPopUpOptions options;
    options.width = 300;
    options.contentTop = top;
    options.getContent = [&built] {
      built = true;
      return std::vector<QWidget*>{};
    };
    ZymPopUp popUp(options);
    EXPECT_EQ(popUp.box()->maximumWidth(), 300);
    EXPECT_EQ(popUp.box()->minimumWidth(), 300);
    EXPECT_FALSE(built);
    EXPECT_EQ(ZymPopUp::of(top), &popUp);
    ZymPopUp wide(ZymPopUpOptions{});
    EXPECT_EQ(wide.box()->maximumWidth(), 640);
  }
}

}  // namespace
