#pragma once

#include <QString>

class QWidget;

namespace model {
class FileItem;
}

namespace widgets {

// A stored file as a round avatar of the given size: its image (the file's address on the
// current server, cover-fitted, faded in over 250 ms), or the person placeholder when the
// file has no path or its image cannot be read.
[[nodiscard]] QWidget* getImage(const model::FileItem& file, int width = 48, int height = 48);

// The same with the server address given (the current server's otherwise).
[[nodiscard]] QWidget* getImage(const model::FileItem& file, int width, int height,
                                const QString& serverAddress);

}  // namespace widgets
