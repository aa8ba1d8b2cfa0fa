#include "runner/command_line_arguments.h"

#include <QStringDecoder>

namespace runner {
namespace {

QString decodeArgument(const char* argument) {
  // Stateless: a truncated sequence at the end counts as an error rather than being held back.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(argument));
  if (decoder.hasError()) {
    return QString();
  }
  return text;
}

}  // namespace

QStringList commandLineArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.append(decodeArgument(argv[i]));
  }
  return arguments;
}

}  // namespace runner
