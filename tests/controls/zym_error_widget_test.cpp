#include "controls/widgets/zym_error_widget.h"
#include "controls/widgets/zym_exception_handler.h"
#include "data_framework/transport/zym_api_exception.h"
#include "platform/runtime/debug_print.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace zym {
namespace {

TEST(SplitErrorMessage, LeadingNumberWholeTextAndFirstReadableLine) {
  const struct {
    QString text;
    QString number;
    std::optional<QString> readable;
  } cases[] = {
      {QStringLiteral("500 Internal error\nThe match was not saved"), QStringLiteral("500"),
       QStringLiteral("The match was not saved")},
      {QStringLiteral("404\nhttps://api.example/x\n  Team not found  \n"), QStringLiteral("404"),
       QStringLiteral("Team not found")},
      {QStringLiteral("at a -> b\nКоманда не найдена"), QString(),
       QStringLiteral("Команда не найдена")},
      // Letters of any script read: Ё alone, Thai.
      {QStringLiteral("12\nЁ"), QStringLiteral("12"), QStringLiteral("Ё")},
      {QStringLiteral("ไม่พบทีม"), QString(), QStringLiteral("ไม่พบทีม")},
      {QStringLiteral("123\n456\n---"), QStringLiteral("123"), std::nullopt},
      {QString(), QString(), std::nullopt},
      {QStringLiteral("7days\r\nok"), QStringLiteral("7"), QStringLiteral("ok")},
  };
  for (const auto& c : cases) {
    const auto split = ZymErrorWidget::splitErrorMessage(c.text);
    EXPECT_EQ(split.leadingNumber, c.number) << c.text.toStdString();
    EXPECT_EQ(split.whole, c.text);
    EXPECT_EQ(split.readableLine, c.readable) << c.text.toStdString();
  }
}

TEST(ErrorDisplay, TitleAndTextOfFailures) {
  const auto api = [](std::optional<int> code, std::optional<QString> message) {
    ZymApiError error;
    error.code = code;
    error.message = std::move(message);
    return std::make_exception_ptr(ZymApiException(error));
  };
  const QString lines =
      QStringLiteral("500\nhttps://x/y\nNo rights -> here\nMatch is closed\nmore");
  const struct {
    std::exception_ptr failure;
    bool full;
    QString title;
    QString text;
  } cases[] = {
      {api(404, QStringLiteral("Not found")), false, QStringLiteral("ERROR 404"),
       QStringLiteral("Not found")},
      {api(std::nullopt, QStringLiteral("Plain")), false, QStringLiteral("ERROR "),
       QStringLiteral("Plain")},
      {api(500, lines), false, QStringLiteral("ERROR 500"), QStringLiteral("Match is closed")},
      {api(500, lines), true, QStringLiteral("ERROR 500"), lines},
      {api(500, QStringLiteral("   \n ")), false, QStringLiteral("ERROR 500"),
       QStringLiteral("Empty message")},
      {api(999, std::nullopt), false, QStringLiteral("ERROR 999"), QStringLiteral("Empty message")},
      {std::make_exception_ptr(std::runtime_error("disk full")), false, QStringLiteral("ERROR "),
       QStringLiteral("disk full")},
      // Nothing readable but not blank: kept.
      {std::make_exception_ptr(std::runtime_error("42")), false, QStringLiteral("ERROR "),
       QStringLiteral("42")},
  };
  for (const auto& c : cases) {
    const auto shown = ZymErrorWidget::titleAndText(c.failure, c.full);
    EXPECT_EQ(shown.title, c.title);
    EXPECT_EQ(shown.text, c.text);
  }
}

TEST(ErrorDisplay, WithoutAWindowWritesADebugLineAndCompletes) {
  const routing::OverlayHost previous =
      std::exchange(ZymErrorWidget::host(), [] { return static_cast<QWidget*>(nullptr); });
  QStringList lines;
  const runtime::PrintSink before =
      runtime::setPrintSink([&lines](const QString& line) { lines << line; });
  testsupport::runTask(ZymErrorWidget::showErrorByString(QStringLiteral("Boom")));
  runtime::setPrintSink(before);
  ZymErrorWidget::host() = previous;
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines.front().contains(QStringLiteral("(ERROR): Boom")))
      << lines.front().toStdString();
}

TEST(ExceptionHandlers, MatchByTypeAndRefuseOthers) {
  int handled = 0;
  const ExceptionHandler<ZymApiException> handler(
      [&handled](const ZymApiException&) -> QCoro::Task<> {
        ++handled;
        co_return;
      });
  const auto permission =
      std::make_exception_ptr(ZymApiPermissionException(QStringLiteral("no"), ZymApiError{}));
  EXPECT_TRUE(handler.match(permission));
  EXPECT_FALSE(handler.match(std::make_exception_ptr(std::runtime_error("time-out"))));
  EXPECT_FALSE(handler.match(nullptr));
  testsupport::runTask(handler.onEx(permission));
  EXPECT_EQ(handled, 1);
  EXPECT_THROW(testsupport::runTask(handler.onEx(std::make_exception_ptr(std::runtime_error("x")))),
               std::invalid_argument);
}

}  // namespace
}  // namespace zym
