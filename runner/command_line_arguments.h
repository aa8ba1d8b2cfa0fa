#pragma once

#include <QStringList>

namespace runner {

// The program's arguments after its name, decoded from UTF-8. An argument that is not valid
// UTF-8 becomes an empty text; the others are unaffected. Taken before the application
// object exists, because QApplication removes the arguments it understands.
[[nodiscard]] QStringList commandLineArguments(int argc, const char* const* argv);

}  // namespace runner
