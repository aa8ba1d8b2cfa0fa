#pragma once

#include <QString>

#include <ostream>

// Readable Qt text in GoogleTest messages; found by argument-dependent lookup, so it lives
// in the namespace of QString.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
